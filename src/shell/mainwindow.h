#pragma once
// The main window: start-up, the seven pages and navigation between them, layout
// on resize, and shutdown. Long-lived state (connections, grid models, number
// attributes) lives here from start-up to shutdown and reaches the pages through
// their one context. Page logic lives in the pages.

#include "core/instance.h"
#include "history/attributes.h"
#include "history/opendb.h"
#include "pages/page.h"
#include "shell/layout.h"
#include "shell/navigation.h"
#include "shell/splash.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QFrame;
class QRadioButton;
class QWidget;

namespace pk {

class ChromeWindow;
class cSkinCaption;
class QxButton;
class Prompt;
class NewsPage;
class HistoryPage;
class ChartPage;
class ConditionPage;
class BetPage;
class ToolsPage;
class AboutPage;
class NumberOverview;

inline const QString kStartupFailure = QStringLiteral("文件已损坏无法加载,即将退出！");
// The single-instance lock could not be made: no other instance is known to run.
QString lockFailureMessage(const QString& lockPath, const QString& reason);
inline const QString kCloseRefused = QStringLiteral("号码运算正在进行中，退出之前请先停止正在进行的操作！");
inline constexpr int kLockLimit = 143165576;

struct MainWindowOptions {
    QString programDir;   // empty: the executable's folder
    QString lockPath;     // empty: the user's runtime folder
    bool showWindows = true;
    // Opens an outside target; empty: the desktop's browser.
    std::function<void(const QUrl&)> openUrl;
    // Tests: called before each start-up step (2..22); may throw to fail that step.
    std::function<void(int step)> beforeStep;
};

class MainWindow : public QObject {
    Q_OBJECT
public:
    // LockUnavailable: the single-instance lock could not be made; nothing was touched.
    enum class LoadResult { Started, SecondInstance, LockUnavailable, Failed };

    MainWindow(Prompt& prompt, MainWindowOptions options = {});
    ~MainWindow() override;

    // Start-up. Started: the window is shown on the history page.
    LoadResult load();

    // Asks the window to close as the user would; true when it has unloaded.
    bool requestClose();
    bool isUnloaded() const { return unloaded_; }
    bool closePending() const { return closePending_; }

    // Selects page option `index`: switches and runs the entry work, also when the
    // option was already selected (as a click on it would).
    void selectPage(int index);
    int shownPage() const;
    int selectedOption() const;

    void ArrangeControls();

    ChromeWindow* window() const { return window_; }
    Page* page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    QxButton* navButton(int index) const { return navButtons_.at(static_cast<size_t>(index)); }
    QRadioButton* option(int index) const { return optionMain_.at(static_cast<size_t>(index)); }
    const ShellLayout& layout() const { return layout_; }
    NewsPage* newsPage() const { return news_; }
    HistoryPage* historyPage() const { return history_; }
    ChartPage* chartPage() const { return chart_; }
    ConditionPage* conditionPage() const { return condition_; }
    BetPage* betPage() const { return bet_; }
    ToolsPage* toolsPage() const { return tools_; }
    AboutPage* aboutPage() const { return about_; }
    SplashWindow* splash() const { return splash_; }
    NumberOverview* numberOverview() const { return overview_.get(); }

    Databases& databases() { return dbs_; }
    PageContext& pageContext() { return context_; }
    NumberAttributes& attributes() { return attributes_; }
    int proposedIssue() const { return proposedIssue_; }
    const QString& programDir() const { return programDir_; }
    QString captionText() const;

signals:
    // The window has unloaded; the program ends.
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void step(int n);
    // `reason`: the failing step's own words, shown as a second line; empty: none.
    void failStartup(const QString& reason);
    void InitMainControls();
    void SetupCaptionSkin();
    // The unload handler: false keeps the window.
    bool FormUnload();
    void releaseAll();
    void OptionMain_Click(int index);
    void ShowOnlyItem(int index);
    void openTarget(const QUrl& url);

    Prompt& prompt_;
    MainWindowOptions options_;
    QString programDir_;
    SingleInstance instance_;

    ChromeWindow* window_ = nullptr;      // owned: deleted with this
    std::unique_ptr<cSkinCaption> captionSkin_;  // CaptionSkin: outlives the window it detaches from
    QPointer<SplashWindow> splash_;
    QFrame* outerFrame_ = nullptr;        // jcFramesMain
    QWidget* mainFrame_ = nullptr;        // FrameMain
    QFrame* rule_ = nullptr;              // FrameLine
    std::array<Page*, kPageCount> pages_{};   // FrameSub, by page index
    std::array<QxButton*, kPageCount> navButtons_{};
    std::array<QRadioButton*, kPageCount> optionMain_{};
    QButtonGroup* optionGroup_ = nullptr;
    NewsPage* news_ = nullptr;
    HistoryPage* history_ = nullptr;
    ChartPage* chart_ = nullptr;
    ConditionPage* condition_ = nullptr;
    BetPage* bet_ = nullptr;
    ToolsPage* tools_ = nullptr;
    AboutPage* about_ = nullptr;
    ShellLayout layout_;
    std::unique_ptr<NumberOverview> overview_;  // frmFenXi, loaded by the 分析... button

    Databases dbs_;
    NumberAttributes attributes_;
    PageContext context_;
    QString captionSuffix_;
    int proposedIssue_ = 0;

    bool started_ = false;        // start-up completed
    bool startupFailed_ = false;  // nothing may be written on the way out
    bool unloaded_ = false;
    bool closePending_ = false;
    bool unloading_ = false;
};

} // namespace pk
