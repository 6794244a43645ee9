#include "platform/widgets/operationbuttons.h"

#include <utility>

namespace pk {

OperationButtons::OperationButtons(const QList<QWidget*>& buttons, const QList<QWidget*>& whileRunning) {
    for (QWidget* b : buttons) buttons_ << QPointer<QWidget>(b);
    for (QWidget* w : whileRunning) whileRunning_ << QPointer<QWidget>(w);
}

void OperationButtons::setEnabled(bool enabled) {
    if (enabled != disabled_) return;
    disabled_ = !enabled;
    if (!enabled) {
        // The window's own focus widget: while a message box is up, the window
        // keeps it to give back when the box closes.
        window_ = buttons_.isEmpty() || !buttons_.front() ? nullptr : buttons_.front()->window();
        origin_ = window_ ? window_->focusWidget() : nullptr;
        for (const QPointer<QWidget>& b : buttons_)
            if (b) b->setEnabled(false);
        moved_ = window_ ? window_->focusWidget() : nullptr;
        astray_ = window_ && moved_ != origin_;
        return;
    }
    for (const QPointer<QWidget>& b : buttons_)
        if (b) b->setEnabled(true);
    giveFocusBack();
}

void OperationButtons::giveFocusBack() {
    if (!std::exchange(astray_, false) || !window_ || !origin_) return;
    // Moved on purpose meanwhile (a click, Tab, a page chosen): it stays there.
    QWidget* now = window_->focusWidget();
    if (now != moved_.data() && !(now && whileRunning_.contains(now))) return;
    const auto canTake = [this](QWidget* w) {
        return w && w->window() == window_ && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget* target = canTake(origin_) ? origin_.data() : nullptr;
    if (!target) {
        const qsizetype from = buttons_.indexOf(origin_);
        for (qsizetype k = 1; k <= buttons_.size() && !target; ++k) {
            QWidget* b = buttons_.at((from + k) % buttons_.size());
            if (canTake(b)) target = b;
        }
    }
    // In a window that is not active this only marks where its focus goes when it
    // is activated again: nothing is taken from the window the player is in.
    if (target) target->setFocus(Qt::OtherFocusReason);
}

} // namespace pk
