#pragma once
// The buttons of an operation that are disabled while it runs. Disabling the
// button that has the keyboard focus makes Qt move the focus on along the tab
// chain, often into a control that shows no focus at all. When the operation
// ends and the buttons are enabled again, the focus goes back to where the
// operation took it from, as a dialog gives it back when it closes: to the
// control that had it or, when that one is still disabled, to the next enabled
// button of the operation. Only when the focus is still where Qt put it, or on
// a control that is there only while the operation runs (停止, about to go): a
// player who moved it elsewhere meanwhile keeps it where it is.

#include <QList>
#include <QPointer>
#include <QWidget>

namespace pk {

class OperationButtons {
public:
    OperationButtons() = default;
    // `buttons` in tab order: the next enabled one after a still disabled control gets
    // the focus. `whileRunning`: the controls shown only while the operation runs.
    explicit OperationButtons(const QList<QWidget*>& buttons, const QList<QWidget*>& whileRunning = {});

    // false: disables every button, noting where the focus is and where Qt moves it;
    // true: enables them and gives the focus back. A repeated call changes nothing.
    void setEnabled(bool enabled);

private:
    void giveFocusBack();

    QList<QPointer<QWidget>> buttons_;
    QList<QPointer<QWidget>> whileRunning_;
    bool disabled_ = false;
    QPointer<QWidget> window_;
    QPointer<QWidget> origin_;  // the control that had the window's focus when the buttons were disabled
    QPointer<QWidget> moved_;   // where Qt moved it; none when it moved nowhere
    bool astray_ = false;       // the disabling moved the focus
};

} // namespace pk
