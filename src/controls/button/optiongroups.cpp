/*
 * Keeps a list of joined option-mode buttons for each container, held as QPointers in a static
 * hash. join creates the entry and removes it when the container's destroyed signal fires. members
 * and join drop destroyed buttons first. leave removes one button and, once the group is empty,
 * drops it along with its connection.
 */
#include "controls/button/optiongroups.h"

#include "controls/button/qxbutton.h"

#include <QHash>
#include <QWidget>

namespace pk::optiongroups {

namespace {
struct Group {
    QList<QPointer<QxButton>> members;
    QMetaObject::Connection gone;  // drops the group with its container
};

QHash<const QWidget*, Group>& groups() {
    static QHash<const QWidget*, Group> g;
    return g;
}

void prune(Group& g) {
    g.members.removeIf([](const QPointer<QxButton>& p) { return p.isNull(); });
}
} // namespace

QList<QxButton*> members(const QWidget* container) {
    QList<QxButton*> out;
    auto it = groups().find(container);
    if (it == groups().end()) return out;
    prune(*it);
    for (const auto& p : it->members) out << p.data();
    return out;
}

void join(QWidget* container, QxButton* button) {
    if (!container || !button) return;
    auto it = groups().find(container);
    if (it == groups().end()) {
        it = groups().insert(container, Group{});
        // The lambda uses the container pointer only as a hash key and never dereferences it.
        it->gone = QObject::connect(container, &QObject::destroyed, [container] { groups().remove(container); });
    }
    prune(*it);
    // The test runs after pruning, so an existing entry blocks a duplicate.
    for (const auto& p : it->members)
        if (p == button) return;
    it->members.append(button);
}

void leave(const QWidget* container, const QxButton* button) {
    auto it = groups().find(container);
    if (it == groups().end()) return;
    it->members.removeIf([button](const QPointer<QxButton>& p) { return p.isNull() || p.data() == button; });
    if (it->members.isEmpty()) {
        // Disconnecting stops the container's later destruction from reaching a group that is
        // gone.
        QObject::disconnect(it->gone);
        groups().erase(it);
    }
}

} // namespace pk::optiongroups
