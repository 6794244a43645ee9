#include "shell/mainwindow.h"

#include "controls/button/qxbutton.h"
#include "controls/chrome/chromewindow.h"
#include "controls/chrome/skincaption.h"
#include "core/dbfiles.h"
#include "core/scramble.h"
#include "engine/pages/betpage.h"
#include "engine/pages/conditionpage.h"
#include "history/analysis.h"
#include "history/historywindow.h"
#include "history/pages/chartpage.h"
#include "history/pages/historypage.h"
#include "history/pages/overview.h"
#include "history/upkeep.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/runstate.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/optiongroup.h"
#include "shell/aboutpage.h"
#include "shell/newspage.h"
#include "shell/toolspage.h"

#include <QButtonGroup>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace pk {

Q_LOGGING_CATEGORY(lcStartup, "pk.startup")

namespace {
// A start-up step failed in a way that has already been reported.
struct StartupAbort {};
} // namespace

QString lockFailureMessage(const QString& lockPath, const QString& reason) {
    return QStringLiteral("无法建立锁文件 %1：%2\r\n无法确认程序是否已经在运行，即将退出！")
        .arg(QDir::toNativeSeparators(lockPath), reason);
}

MainWindow::MainWindow(Prompt& prompt, MainWindowOptions options)
    : prompt_(prompt),
      options_(std::move(options)),
      programDir_(options_.programDir.isEmpty() ? paths::programDir() : options_.programDir),
      instance_(options_.lockPath),
      context_{dbs_, attributes_, prompt_, [this](const QUrl& url) { openTarget(url); },
               [this](page::PageIndex index) { selectPage(index); }} {
    buildWindow();
}

MainWindow::~MainWindow() {
    runstate::setOnPumpingEnded({});
    if (!unloaded_) {
        // Destroyed without a close (tests, a failed start-up): release, write nothing.
        releaseAll();
    }
    delete window_;
    delete splash_;
}

void MainWindow::buildWindow() {
    // The window as its definition makes it: hidden, pages 0 and 2..6 hidden,
    // history page and its option selected.
    window_ = new ChromeWindow();
    window_->setCaptionText(QStringLiteral("Pelora"));
    window_->installEventFilter(this);

    auto* client = new QWidget();
    window_->setCentralWidget(client);

    outerFrame_ = new QFrame(client);
    outerFrame_->setObjectName(QStringLiteral("jcFramesMain"));
    outerFrame_->setFrameShape(QFrame::StyledPanel);
    outerFrame_->setFrameShadow(QFrame::Sunken);

    mainFrame_ = new QWidget(outerFrame_);
    mainFrame_->setObjectName(QStringLiteral("FrameMain"));

    rule_ = new QFrame(mainFrame_);
    rule_->setObjectName(QStringLiteral("FrameLine"));
    rule_->setFrameShape(QFrame::HLine);
    rule_->setFrameShadow(QFrame::Sunken);

    // The pages, each in its frame FrameSub(i).
    news_ = new NewsPage(context_, mainFrame_);
    history_ = new HistoryPage(context_, mainFrame_);
    chart_ = new ChartPage(context_, mainFrame_);
    condition_ = new ConditionPage(context_, mainFrame_);
    bet_ = new BetPage(context_, *condition_, mainFrame_);
    condition_->setOnAnalysed([this](const NumberAnalysis& a) { bet_->showReferenceLists(a); });
    tools_ = new ToolsPage(context_, mainFrame_);
    about_ = new AboutPage(context_, mainFrame_);
    pages_ = {news_, history_, chart_, condition_, bet_, tools_, about_};
    for (Page* p : pages_) p->setVisible(p->index() == page::HistoryPage);

    overview_ = std::make_unique<NumberOverview>(dbs_, prompt_, window_);
    context_.showNumberAnalysis = [this] { overview_->qxButtons_NumberFenxi_Click(); };

    optionGroup_ = new QButtonGroup(this);
    optionGroup_->setExclusive(true);
    for (int i = 0; i < kPageCount; ++i) {
        // The picture buttons come from the window's form description.
        auto* button = QxButton::fromForm(QStringLiteral("frmMain"), indexedName("qxButtons_Hmain", i), mainFrame_);
        button->setToolTip(pageTooltip(i));
        button->setAccessibleName(pageCaption(i));
        button->setTag(QString::number(i));
        connect(button, &QxButton::Click, this, [this, i] { selectPage(i); });
        navButtons_[static_cast<size_t>(i)] = button;

        auto* option = new QRadioButton(pageCaption(i), mainFrame_);
        option->setObjectName(indexedName("OptionMain", i));
        optionGroup_->addButton(option, i);
        optionMain_[static_cast<size_t>(i)] = option;
    }
    optionMain_[page::HistoryPage]->setChecked(true);

    // Connected once the history option is selected as the window starts.
    onOptionSelected(optionGroup_, this, [this](int id) { OptionMain_Click(id); });

    // A close request that arrives while a long operation pumps is carried out
    // once the operation has ended and its handler has returned.
    runstate::setOnPumpingEnded([this] {
        if (closePending_) QTimer::singleShot(0, this, [this] { requestClose(); });
    });
}

void MainWindow::step(int n) {
    if (options_.beforeStep) options_.beforeStep(n);
}

MainWindow::LoadResult MainWindow::load() {
    // 1. From here on any failure ends start-up with one message.
    try {
        step(2);
        captionSuffix_ = stored::captionSuffix();

        step(3);
        if (!instance_.acquire()) {
            // Nothing was opened: the unload writes nothing.
            unloaded_ = true;
            if (instance_.heldByRunningProgram()) {
                prompt_.message(stored::singleInstanceMessage());
                return LoadResult::SecondInstance;
            }
            const QString text = lockFailureMessage(instance_.path(), instance_.failure());
            qCWarning(lcStartup).noquote() << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            prompt_.message(text);
            return LoadResult::LockUnavailable;
        }

        step(4);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window_->setGeometry(NormalBounds(screen->geometry(), screen->availableGeometry()));

        step(5);
        SetupCaptionSkin();

        step(6);
        if (options_.showWindows) {
            splash_ = new SplashWindow();
            splash_->showNow();
        }

        step(7);
        // The help manual is looked up next to the program each time the About page opens it.

        step(8);
        try {
            EnsureDatabaseFile(programDir_);
        } catch (const BothDatabasesMissing&) {
            // The splash stays on top: a message under it could not be seen or answered.
            if (splash_) splash_->hide();
            prompt_.message(stored::bothMissingMessage());
            throw StartupAbort{};
        }

        step(10);
        SetJetMaxLocksPerFile(kLockLimit);

        step(11);
        CompactDatabaseFile(stored::mainDatabasePath(programDir_), true);

        step(12);
        // The condition names, tips and default ranges are constants of the engine
        // (engine/conditions.h); the chart data labels its own numbers.

        step(13);
        InitMainControls();

        step(14);
        ArrangeControls();

        step(15);
        OpenDatabases(dbs_, programDir_);
        bet_->BindBetGrid();

        step(16);
        window_->setCaptionText(captionText());

        step(17);
        tools_->SetupPrizeTable();

        step(18);
        LoadNumberAttributes(dbs_.main, attributes_);

        step(19);
        condition_->RestoreZonesAndConditionList();

        step(20);
        history_->selectHistoryMode(RecordView);
        // A history that cannot be read fails start-up: never an empty grid in silence.
        if (const std::optional<DbError>& e = history_->viewReadError()) throw *e;

        step(21);
        proposedIssue_ = GetLatestIssue(dbs_.main) + 1;
        history_->proposeIssue(proposedIssue_);

        step(22);
        if (splash_) splash_->hide();
        if (options_.showWindows) window_->showMaximized();
        delete splash_;
        started_ = true;
        return LoadResult::Started;
    } catch (const StartupAbort&) {
        failStartup({});
    } catch (const UpkeepError& e) {
        failStartup(e.message());
    } catch (const DatabaseFileError& e) {
        failStartup(e.message());
    } catch (const DbError& e) {
        failStartup(e.message());
    } catch (const std::exception& e) {
        // A fault of the program itself: its words are for the log, not for the player.
        qCWarning(lcStartup).noquote() << QStringLiteral("启动失败:") << QString::fromUtf8(e.what());
        failStartup({});
    } catch (...) {
        failStartup({});
    }
    return LoadResult::Failed;
}

void MainWindow::failStartup(const QString& reason) {
    startupFailed_ = true;
    if (splash_) splash_->hide();
    // The fixed text first; the reason beside it, so that a sound database is not
    // taken for a damaged one when only a copy or a folder failed.
    if (!reason.isEmpty()) qCWarning(lcStartup).noquote() << kStartupFailure << reason;
    prompt_.message(reason.isEmpty() ? kStartupFailure : kStartupFailure + QStringLiteral("\r\n") + reason);
    delete splash_;
    window_->hide();
    // The unload runs, but with a failed start-up it writes nothing.
    releaseAll();
    unloaded_ = true;
}

QString MainWindow::captionText() const { return kVersionText + captionSuffix_; }

void MainWindow::InitMainControls() {
    for (Page* p : pages_) {
        p->setFrameShape(QFrame::NoFrame);
        p->initControls();
    }
}

void MainWindow::SetupCaptionSkin() {
    captionSkin_ = std::make_unique<cSkinCaption>();
    cSkinCaption& skin = *captionSkin_;
    skin.setActiveCaptionColor(0x00FFFFFF);
    skin.setInActiveCaptionColor(0x00C0C0C0);
    skin.setActiveMenuColor(0);
    skin.setActiveMenuColorOver(0);
    skin.setInActiveMenuColor(0);
    skin.setMenuBackgroundColor(0x00CFCBCF);  // RGB(207, 203, 207)
    QFont captionFont = skin.CaptionFont();
    captionFont.setFamily(QStringLiteral("宋体"));
    captionFont.setPointSize(9);
    skin.setCaptionFont(captionFont);
    QFont menuFont = skin.MenuFont();
    menuFont.setFamily(QStringLiteral("宋体"));
    menuFont.setPointSize(9);
    skin.setMenuFont(menuFont);
    skin.Attach(window_, QImage(QStringLiteral(":/assets/caption.png")), QImage(QStringLiteral(":/assets/border.png")), 19, 20,
                90, 140, 240, 400);
    // Smaller, the caption buttons would leave the window.
    window_->setMinimumSize(skin.minimumWindowSize());
    QPalette pal = window_->palette();
    pal.setColor(QPalette::Window, QColor(207, 203, 207));
    window_->setPalette(pal);
    window_->setAutoFillBackground(true);
}

void MainWindow::ArrangeControls() {
    const QSize outer = window_->size();
    layout_.arrange(double(outer.width()) * kTwipsPerPixel, double(outer.height()) * kTwipsPerPixel);
    place(outerFrame_, layout_.jcFramesMain);
    place(mainFrame_, layout_.FrameMain);
    for (int i = 0; i < kPageCount; ++i) {
        place(navButtons_[static_cast<size_t>(i)], layout_.qxButtons_Hmain[i]);
        place(optionMain_[static_cast<size_t>(i)], layout_.OptionMain[i]);
        place(pages_[static_cast<size_t>(i)], layout_.FrameSub[i]);
    }
    place(rule_, layout_.FrameLine);
    for (page::PageIndex i : kLayoutOrder) pages_[static_cast<size_t>(i)]->arrange(layout_);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Close:
            if (!unloaded_ && !FormUnload()) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::Resize:
            if (!(window_->windowState() & Qt::WindowMinimized)) ArrangeControls();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool MainWindow::requestClose() {
    if (unloaded_) return true;
    window_->close();
    return unloaded_;
}

bool MainWindow::FormUnload() {
    if (unloaded_) return true;
    if (unloading_) return false;
    if (runstate::busy()) {
        prompt_.message(kCloseRefused);
        closePending_ = false;
        return false;
    }
    if (runstate::pumpDepth() > 0) {
        // A long operation is pumping events under us: its data must not go away.
        closePending_ = true;
        return false;
    }
    unloading_ = true;
    closePending_ = false;
    releaseAll();
    unloaded_ = true;
    unloading_ = false;
    emit unloaded();
    return true;
}

void MainWindow::releaseAll() {
    // Every step runs whatever happened before it. Attributes are written back
    // only when they were loaded in this run and start-up did not fail.
    const bool mayWrite = started_ && !startupFailed_ && attributes_.loaded && dbs_.main.isOpen();
    if (mayWrite) {
        try {
            SaveNumberAttributes(dbs_.main, attributes_);
        } catch (...) {
        }
        try {
            RecountCustomZones(dbs_.main, attributes_);
        } catch (...) {
        }
    }
    for (Page* p : pages_) {
        try {
            if (p) p->release();
        } catch (...) {
        }
    }
    if (overview_) overview_->unload();
    try {
        CloseDatabases(dbs_);
    } catch (...) {
    }
    delete splash_;
}

int MainWindow::shownPage() const {
    for (int i = 0; i < kPageCount; ++i)
        if (!pages_[static_cast<size_t>(i)]->isHidden()) return i;
    return -1;
}

int MainWindow::selectedOption() const { return optionGroup_->checkedId(); }

void MainWindow::selectPage(int index) {
    if (index < 0 || index >= kPageCount) return;
    QRadioButton* option = optionMain_[static_cast<size_t>(index)];
    if (option->isChecked())
        OptionMain_Click(index);
    else
        option->setChecked(true);  // its toggle runs the handler
}

void MainWindow::ShowOnlyItem(int index) {
    // The page to show is not hidden on the way: hiding it would move the focus it
    // holds off the page (an operation of the bet page chooses its own page).
    Page* shown = pages_[static_cast<size_t>(index)];
    for (Page* p : pages_)
        if (p != shown) p->setVisible(false);
    shown->setVisible(true);
    shown->repaint();
}

void MainWindow::openTarget(const QUrl& url) {
    if (options_.openUrl)
        options_.openUrl(url);
    else
        openExternal(url);
}

void MainWindow::OptionMain_Click(int index) {
    if (index > 0) ShowOnlyItem(index);
    if (!started_ || unloaded_) return;
    // Entry work ends silently on any failure; the page switch stays.
    try {
        pages_[static_cast<size_t>(index)]->enter();
    } catch (...) {
    }
}

} // namespace pk
