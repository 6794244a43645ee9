#pragma once
// One shape for every page of the main window. A page is its frame FrameSub(i):
// it builds its controls from the one context the shell hands every page, owns
// its layout group (the rules that place its controls, read from the window's
// frames) and its entry work (run when its option is selected). The shell only
// assembles the pages and loops over them; it holds no page logic.

#include "history/attributes.h"
#include "history/opendb.h"
#include "pages/pageindex.h"
#include "pages/shelllayout.h"
#include "platform/prompt.h"

#include <QFrame>
#include <QUrl>
#include <array>
#include <functional>

namespace pk {

// What the shell hands every page; it lives as long as the main window. The
// databases are open from start-up (before the pages' first entry work) until
// the pages have been released at shutdown. The bet page's busy and stop flags
// are process-wide, in platform/runstate.h.
struct PageContext {
    Databases& dbs;
    NumberAttributes& attributes;
    Prompt& prompt;
    // Hands an outside target to the desktop.
    std::function<void(const QUrl&)> openUrl;
    // Selects a page as its option would be: shows it and runs its entry work.
    std::function<void(page::PageIndex)> selectPage;

    // Shared between pages (the shell owns nothing of it):
    // ZoneCount, the numbers in custom zones I, II and III: the condition page's zone
    // buttons keep it, the chart page reads it before drawing a zone's chart.
    std::array<int, 3> zoneCount{};
    // Hands any pending edit of the history grid to its model; set by the history
    // page, called before anything reads 历史记录 on another page's behalf.
    std::function<void()> commitHistoryEdit{};
    // Shows the history grid's current view again, read anew, with the latest draw
    // current; set by the history page, called after another page rewrote 历史记录.
    std::function<void()> showHistoryAgain{};
    // The 分析... button: analyses the next issue and shows the number overview;
    // set by whoever owns the overview window.
    std::function<void()> showNumberAnalysis{};
};

class Page : public QFrame {
    Q_OBJECT
public:
    Page(PageContext& context, page::PageIndex index, QWidget* parent = nullptr);

    page::PageIndex index() const { return index_; }

    // The page's part of setting up the main controls at start-up, before the first layout.
    virtual void initControls() {}
    // The page's layout group: runs its rules on the window's frames and applies the
    // result to its controls. Runs on every layout, whether the page is shown or not.
    virtual void arrange(const ShellLayout& shell) { Q_UNUSED(shell); }
    // The entry work, run once each time the page's option is selected, after the page
    // has been shown. A failure may throw: the shell ends entry work silently.
    virtual void enter() {}
    // Shutdown: gives back what the page holds on the databases before they close.
    virtual void release() {}

protected:
    PageContext& context() const { return context_; }

private:
    PageContext& context_;
    page::PageIndex index_;
};

// "name(i)": the object name of member i of a control array.
QString indexedName(const char* name, int i);

// Applies a geometry in twips to a widget. Widgets cannot have negative sizes: a
// rule that yields one leaves the control without extent.
void place(QWidget* w, const TwipRect& r);

} // namespace pk
