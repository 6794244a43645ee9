#include "platform/widgets/optiongroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>
#include <memory>
#include <utility>

namespace pk {

void onOptionSelected(QButtonGroup* group, QObject* receiver, std::function<void(int id)> handler) {
    // A click presses the option, selects it (a toggle when it was not selected yet)
    // and then reports the click: the toggle runs the handler, and the click only
    // when the option was selected already when it was pressed.
    auto pressedWhileSelected = std::make_shared<QPointer<QAbstractButton>>();
    auto run = std::make_shared<std::function<void(int)>>(std::move(handler));
    QObject::connect(group, &QButtonGroup::idToggled, receiver, [run](int id, bool on) {
        if (on) (*run)(id);
    });
    QObject::connect(group, &QButtonGroup::buttonPressed, receiver, [pressedWhileSelected](QAbstractButton* b) {
        *pressedWhileSelected = b->isChecked() ? b : nullptr;
    });
    QObject::connect(group, &QButtonGroup::buttonClicked, receiver, [group, run, pressedWhileSelected](QAbstractButton* b) {
        if (std::exchange(*pressedWhileSelected, nullptr) == b) (*run)(group->id(b));
    });
}

} // namespace pk
