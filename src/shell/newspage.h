#pragma once
// The news choice (FrameSub(0)). Its frame holds only the empty frame FrameNews
// and is never shown: selecting the news option leaves the shown page and opens
// the news target on the desktop.

#include "pages/page.h"

namespace pk {

class NewsPage : public Page {
    Q_OBJECT
public:
    explicit NewsPage(PageContext& context, QWidget* parent = nullptr);

    // FrameNews fills the page frame, as the window's frames give it.
    void arrange(const ShellLayout& shell) override;
    // Opens the news target when it is a web page.
    void enter() override;

private:
    QWidget* news_ = nullptr;  // FrameNews
};

} // namespace pk
