#pragma once
// The main window: start-up, page frames and navigation, layout on resize, and
// shutdown. Long-lived state (connections, grid models, number attributes) lives
// here from start-up to shutdown.

#include "history/attributes.h"
#include "history/opendb.h"
#include "shell/core/instance.h"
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
class AboutPage;
class PrizeTablePage;

inline const QString kStartupFailure = QStringLiteral("文件已损坏无法加载,即将退出！");
inline const QString kCloseRefused = QStringLiteral("号码运算正在进行中，退出之前请先停止正在进行的操作！");
inline const QString kVersionText = QStringLiteral("Pelora V6.1  ");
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
    enum class LoadResult { Started, SecondInstance, Failed };

    MainWindow(Prompt& prompt, MainWindowOptions options = {});
    ~MainWindow() override;

    // Start-up. Started: the window is shown on the history page.
    LoadResult load();

    // Asks the window to close as the user would; true when it has unloaded.
    bool requestClose();
    bool isUnloaded() const { return unloaded_; }
    bool closePending() const { return closePending_; }

    // Selects page option `index` as a click would: switches and runs the entry work.
    void selectPage(int index);
    int shownPage() const;
    int selectedOption() const;

    void ArrangeControls();

    ChromeWindow* window() const { return window_; }
    QFrame* page(int index) const { return pages_[static_cast<size_t>(index)]; }
    QxButton* navButton(int index) const { return navButtons_[static_cast<size_t>(index)]; }
    QRadioButton* option(int index) const { return optionMain_[static_cast<size_t>(index)]; }
    const Layout& layout() const { return layout_; }
    AboutPage* aboutPage() const { return about_; }
    PrizeTablePage* prizePage() const { return prize_; }
    SplashWindow* splash() const { return splash_; }

    Databases& databases() { return dbs_; }
    NumberAttributes& attributes() { return attributes_; }
    NumberMarks& numberMarks() { return marks_; }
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
    void failStartup();
    void InitMainControls();
    void SetupCaptionSkin();
    void SetupPrizeTable();
    // The unload handler: false keeps the window.
    bool FormUnload();
    void releaseAll();
    void OptionMain_Click(int index);
    void recountZones();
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
    QWidget* newsFrame_ = nullptr;        // FrameNews
    std::array<QFrame*, kPageCount> pages_{};
    std::array<QxButton*, kPageCount> navButtons_{};
    std::array<QRadioButton*, kPageCount> optionMain_{};
    QButtonGroup* optionGroup_ = nullptr;
    AboutPage* about_ = nullptr;
    PrizeTablePage* prize_ = nullptr;
    Layout layout_;

    Databases dbs_;
    NumberAttributes attributes_;
    NumberMarks marks_;
    QString captionSuffix_;
    int proposedIssue_ = 0;

    bool started_ = false;        // start-up completed
    bool startupFailed_ = false;  // nothing may be written on the way out
    bool unloaded_ = false;
    bool closePending_ = false;
    bool unloading_ = false;
};

} // namespace pk
