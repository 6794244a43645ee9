#pragma once
// SetTopMost: keeps a window above all others, or lets it go back among them.

class QWidget;

namespace pk {

// A shown window is shown again with its new place in the stack.
void SetTopMost(QWidget* window, bool on);
bool isTopMost(const QWidget* window);

} // namespace pk
