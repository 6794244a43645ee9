#pragma once
// The button as assistive technology sees it: a push button, check box or
// radio button by its mode, named by its caption (or its accessible name),
// described by its tool tip, checked by its value, pressed by "press".

#include <QAccessibleWidget>

namespace pk {

class QxButton;

class QxButtonAccessible : public QAccessibleWidget {
public:
    explicit QxButtonAccessible(QxButton* button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    QxButton* button() const;
};

// Registers the interface for every QxButton; safe to call more than once.
void installButtonAccessibility();

// A caption as it reads: "&" marks removed ("&&" is one "&"), "||" a line break.
QString plainCaption(const QString& caption);

} // namespace pk
