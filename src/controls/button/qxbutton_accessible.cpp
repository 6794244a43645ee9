// The button as assistive technology sees it: a push button, check box or
// radio button by its mode, named by its caption (or its accessible name),
// described by its tool tip, checked by its value, pressed by "press".

#include "controls/button/qxbutton.h"

#include <QAccessibleWidget>
#include <QKeySequence>

namespace pk {

namespace {

// A caption as it reads: "&" marks removed ("&&" is one "&"), "||" a line break.
QString plainCaption(const QString& caption) {
    // The "||" pairs are turned into line breaks before the scan for "&", and the loop then drops
    // each lone "&" and keeps one "&" of each "&&" pair. For example, "&Save && Exit" reads "Save
    // & Exit". A trailing "&" is dropped.
    QString s = caption;
    s.replace(QLatin1String("||"), QLatin1String("\n"));
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('&')) {
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // Steps over the second "&" of the pair so it is not read as a mark of its own.
                ++i;
            }
            continue;
        }
        out += s.at(i);
    }
    return out;
}

class QxButtonAccessible : public QAccessibleWidget {
public:
    // The base role is only a starting point; role() picks the real role from the mode each time
    // it is asked.
    explicit QxButtonAccessible(QxButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    // The static_cast holds because the factory builds this interface only for objects of class
    // pk::QxButton.
    QxButton* button() const { return static_cast<QxButton*>(widget()); }
};

QAccessible::Role QxButtonAccessible::role() const {
    switch (button()->Mode()) {
    case QxButton::CheckBoxMode: return QAccessible::CheckBox;
    case QxButton::OptionButtonMode: return QAccessible::RadioButton;
    // Command buttons and any other mode read as a plain push button.
    default: return QAccessible::Button;
    }
}

QString QxButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name: {
        const QString name = widget()->accessibleName();
        // An accessible name set on the widget wins. Otherwise the caption is read with its "&"
        // marks and "||" breaks taken out by plainCaption.
        return name.isEmpty() ? plainCaption(button()->Caption()) : name;
    }
    case QAccessible::Description: {
        const QString d = widget()->accessibleDescription();
        return d.isEmpty() ? widget()->toolTip() : d;
    }
    case QAccessible::Accelerator: {
        const QChar k = button()->accessKey();
        // A null access key gives no accelerator. Otherwise "&" plus the key is turned into the
        // platform's mnemonic sequence, in its native text.
        return k.isNull() ? QString() : QKeySequence::mnemonic(QStringLiteral("&") + k).toString(QKeySequence::NativeText);
    }
    default: return QAccessibleWidget::text(t);
    }
}

QAccessible::State QxButtonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    // Every mode except command button is checkable, and checked follows Value().
    if (button()->Mode() != QxButton::CommandButtonMode) {
        s.checkable = true;
        s.checked = button()->Value();
    }
    return s;
}

QStringList QxButtonAccessible::actionNames() const {
    QStringList names;
    // "Press" is offered only while the widget is enabled, and it comes before the base actions.
    if (widget()->isEnabled()) names << pressAction();
    names << QAccessibleWidget::actionNames();
    return names;
}

void QxButtonAccessible::doAction(const QString& action) {
    if (action == pressAction()) {
        // click() returns at once on a disabled button; otherwise it runs HostClick as a left
        // click, so check and option modes change their value too.
        button()->click();
        return;
    }
    QAccessibleWidget::doAction(action);
}

QStringList QxButtonAccessible::keyBindingsForAction(const QString& action) const {
    if (action == pressAction()) {
        // The binding for "press" is the accelerator text; with no access key the base bindings
        // are used.
        const QString k = text(QAccessible::Accelerator);
        if (!k.isEmpty()) return {k};
    }
    return QAccessibleWidget::keyBindingsForAction(action);
}

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // The class name must match in full, with its namespace, and the widget-type test comes before
    // the static_cast.
    if (className == QLatin1String("pk::QxButton") && object && object->isWidgetType())
        return new QxButtonAccessible(static_cast<QxButton*>(object));
    return nullptr;
}

} // namespace

void QxButton::installAccessibility() {
    // The static initialiser runs the install once per process, and the comma expression makes it
    // yield true.
    static const bool done = (QAccessible::installFactory(factory), true);
    Q_UNUSED(done);
}

} // namespace pk
