#pragma once
// The option-mode buttons of one container form one group. The registry lives
// in this process only, keyed by the container; it holds guarded pointers, so
// it never reaches a destroyed button, and a container that goes takes its
// group with it.

#include <QList>
#include <QPointer>

class QWidget;

namespace pk {

class QxButton;

namespace optiongroups {

// The members of the container's group in joining order (destroyed ones left out).
QList<QxButton*> members(const QWidget* container);
// Joins once: a second join keeps the one entry.
void join(QWidget* container, QxButton* button);
// Removes only this button; a button that is not a member changes nothing.
void leave(const QWidget* container, const QxButton* button);

} // namespace optiongroups
} // namespace pk
