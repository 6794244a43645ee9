/*
 * Sets or clears a window's stay-on-top flag; a window that was visible is shown again, because
 * changing the flag hides it.
 */
#include "platform/widgets/topmost.h"

#include <QWidget>

namespace pk {

void SetTopMost(QWidget* window, bool on) {
    if (!window || isTopMost(window) == on) return;
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides a shown window
    if (shown) window->show();
}

bool isTopMost(const QWidget* window) { return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

} // namespace pk
