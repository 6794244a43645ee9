/*
 * Makes a QLabel clickable by mouse, by keyboard and by accessibility clients; every route goes
 * through click(), which emits clicked only while enabled. A mouse click needs a left press and a
 * left release inside the label. Keys click only a link, which setLink also makes a tab stop with
 * a painted focus frame. An accessibility interface, installed once through a factory when the
 * first label is built, reports the label as a link or static text, names it by its caption and
 * maps the press action to click(). setLabelText announces caption changes to screen readers when
 * the caption serves as the name.
 */
#include "platform/widgets/clicklabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace pk {

namespace {

class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}
    ClickLabel* label() const { return static_cast<ClickLabel*>(object()); }

    // Role and linked state read isLink at each query, so setLink needs to send no accessibility
    // event.
    QAccessible::Role role() const override { return label()->isLink() ? QAccessible::Link : QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = label()->isLink();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        const ClickLabel* l = label();
        switch (t) {
        // The explicit accessible name comes first, then the caption, then the tool tip, so a
        // picture label with only a tool tip still has a name.
        case QAccessible::Name:
            // Its own caption: the widget default would take the title of an
            // enclosing group box instead.
            if (!l->accessibleName().isEmpty()) return l->accessibleName();
            if (!l->text().isEmpty()) return l->text();
            return l->toolTip();
        // Empty only in the case where the tool tip became the name; otherwise the widget's
        // default description is used.
        case QAccessible::Description:
            // A tool tip already read as the name is not read twice.
            if (l->accessibleDescription().isEmpty() && l->accessibleName().isEmpty() && l->text().isEmpty())
                return {};
            return QAccessibleWidget::text(t);
        default: return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override {
        // Press is listed ahead of the widget's own actions.
        return QStringList{QAccessibleActionInterface::pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction()) {
            label()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* clickLabelFactory(const QString& className, QObject* object) {
    // Only an object whose class name is pk::ClickLabel and that is a widget is cast; any other
    // object gets nullptr.
    if (className == QLatin1String("pk::ClickLabel") && object && object->isWidgetType())
        return new ClickLabelAccessible(static_cast<ClickLabel*>(object));
    return nullptr;
}

void installFactory() {
    // The static initializer runs once per process, so the factory is installed once however many
    // labels are built.
    static const bool installed = [] {
        QAccessible::installFactory(clickLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) { installFactory(); }

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { installFactory(); }

void ClickLabel::click() {
    if (isEnabled()) emit clicked();
}

void ClickLabel::setLink(bool on) {
    if (link_ == on) return;
    link_ = on;
    // A link becomes a tab stop. update repaints it, so the focus frame can appear or disappear.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    const bool wasPressed = std::exchange(pressed_, false);
    QLabel::mouseReleaseEvent(e);
    // Both press and release must use the left button, and the release must fall inside the label,
    // so pressing and dragging out cancels. pressed_ is cleared on every release.
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Return, Enter or Space without Ctrl, Alt or Meta clicks a link; auto-repeats are ignored, so
    // holding the key clicks once.
    if (link_ && !e->isAutoRepeat() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        e->accept();
        click();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ClickLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!link_ || !hasFocus()) return;
    // A label draws no focus of its own; a keyboard player sees where the focus is.
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

void setLabelText(QLabel* label, const QString& text) {
    // An unchanged caption returns here, so no event is sent.
    if (label->text() == text) return;
    label->setText(text);
    // A label with its own accessible name is not read by its caption, so no NameChanged is sent
    // for it.
    if (label->accessibleName().isEmpty()) {
        QAccessibleEvent ev(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&ev);
    }
}

} // namespace pk
