#pragma once
// The condition page (FrameSub(3)): the number picker over the custom zones on the
// left, the filter conditions on the right.

#include "engine/numbermarks.h"
#include "pages/page.h"

namespace pk {

inline const QString kBusyWarning =
    QStringLiteral("号码正在处理中！为保证运算的准确性,请不要更改各项条件的设置(可以查看)！");

class ConditionPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: three columns (picker over zones, the scroll bar, the
    // conditions), centred on the page. Its controls (jcFramesDiyibu,
    // jcFramesDingyQJ, jcFramesTiaojianAll, VScrollGuoLu) come here as members with
    // their defined geometry.
    struct Layout {
        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit ConditionPage(PageContext& context, QWidget* parent = nullptr);

    // Every number button free, tagged "OK".
    void initControls() override;
    void arrange(const ShellLayout& shell) override;
    // Warns while a bet-page operation runs (and goes on), analyses the next issue
    // and marks the numbers the analysis rates unlikely.
    void enter() override;

    const Layout& layout() const { return layout_; }
    NumberMarks& numberMarks() { return marks_; }

private:
    Layout layout_;
    NumberMarks marks_;
};

} // namespace pk
