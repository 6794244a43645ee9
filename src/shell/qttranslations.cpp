#include "shell/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace pk {

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "pk.translations")
} // namespace

bool installQtTranslations() {
    static bool installed = false;
    if (installed) return true;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Owned by the application: its texts are looked up as long as widgets live.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), dir)) {
        qCWarning(lcTranslations).noquote() << QStringLiteral("找不到 Qt 的中文翻译 qtbase_zh_CN.qm:") << dir;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = true;
    return true;
}

} // namespace pk
