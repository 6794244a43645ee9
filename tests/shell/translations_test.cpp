// Qt's own texts in the program's language: standard buttons, the save dialog of
// the export as the bet page shows it, and the context menu of an entry box.

#include "engine/betoperations.h"
#include "engine/pages/betpage.h"
#include "shell/qttranslations.h"
#include "shell/selftest.h"
#include "support/programfolder.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace pk;
using namespace pk::test;

namespace {
bool isChinese(const QString& text) {
    static const QRegularExpression ideograph(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return text.contains(ideograph);
}
} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(installQtTranslations());
        QVERIFY(installQtTranslations());  // once is enough; a second call only reports
    }

    void standardButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("english");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancel";
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "&Yes";
        QTest::newRow("No") << int(QDialogButtonBox::No) << "&No";
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Save";
    }
    void standardButtons() {
        QFETCH(int, button);
        QFETCH(QString, english);
        const auto which = QDialogButtonBox::StandardButton(button);
        QDialogButtonBox box(which);
        const QString text = box.button(which)->text();
        QVERIFY2(isChinese(text), qPrintable(text));
        QVERIFY(!text.contains(english));
        // A message box of Qt's own, as the save dialog's overwrite question is.
        QMessageBox message;
        message.setStandardButtons(QMessageBox::StandardButtons(button));
        QCOMPARE(message.buttons().size(), 1);
        QCOMPARE(message.buttons().first()->text(), text);
    }

    void entryBoxMenu() {
        QLineEdit edit(QStringLiteral("01"));
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        int entries = 0;
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            ++entries;
            QVERIFY2(isChinese(a->text()), qPrintable(a->text()));
        }
        QVERIFY(entries >= 5);  // undo, redo, cut, copy, paste, delete, select all
    }

    // The export's own save dialog, caught while it is up: Qt's texts in Chinese
    // beside the program's own labels, which stay as they are.
    void exportSaveDialog() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        w->selectPage(page::BetPage);
        QStringList said;
        QTimer catcher;
        catcher.setInterval(10);
        connect(&catcher, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            catcher.stop();
            said = SelfTest::dialogTexts(*dialog);
            dialog->reject();
        });
        catcher.start();
        QTimer::singleShot(10000, &catcher, [&] {
            catcher.stop();
            if (auto* modal = QApplication::activeModalWidget()) modal->close();
        });
        w->betPage()->qxButtons_Htouzhu_Click(int(BetOperation::Export));
        QVERIFY(!said.isEmpty());

        QSet<QString> kinds;
        for (const QString& line : said) {
            kinds << line.section(QLatin1Char('\t'), 0, 0);
            QVERIFY2(isChinese(line.section(QLatin1Char('\t'), 1)), qPrintable(line));
        }
        for (const char* kind : {"label", "button", "tip", "header", "place"})
            QVERIFY2(kinds.contains(QString::fromLatin1(kind)), kind);
        for (const QString& own : {QStringLiteral("label\t保存在："), QStringLiteral("label\t文件名："),
                                   QStringLiteral("button\t保存"), QStringLiteral("button\t取消")})
            QVERIFY2(said.contains(own), qPrintable(own));
        QVERIFY(f.prompt.shown.empty());  // cancelled: nothing exported, nothing said
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
