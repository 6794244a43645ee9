#pragma once
// Option groups whose handler runs however an option is selected.

#include <QObject>
#include <functional>

class QButtonGroup;

namespace pk {

// Runs `handler(id)` once each time an option of the exclusive `group` becomes
// selected, whatever selected it: a click, the keyboard, the program or an
// accessibility client. A click on the option already selected selects it again
// and runs the handler too, as a click on an option does. The connections live as
// long as `receiver`.
void onOptionSelected(QButtonGroup* group, QObject* receiver, std::function<void(int id)> handler);

} // namespace pk
