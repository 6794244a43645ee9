#include "platform/widgets/clicklabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace pk {

namespace {

class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}
    ClickLabel* label() const { return static_cast<ClickLabel*>(object()); }

    QString text(QAccessible::Text t) const override {
        const ClickLabel* l = label();
        switch (t) {
        case QAccessible::Name:
            // Its own caption: the widget default would take the title of an
            // enclosing group box instead.
            if (!l->accessibleName().isEmpty()) return l->accessibleName();
            if (!l->text().isEmpty()) return l->text();
            return l->toolTip();
        case QAccessible::Description:
            // A tool tip already read as the name is not read twice.
            if (l->accessibleDescription().isEmpty() && l->accessibleName().isEmpty() && l->text().isEmpty())
                return {};
            return QAccessibleWidget::text(t);
        default: return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override {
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
    if (className == QLatin1String("pk::ClickLabel") && object && object->isWidgetType())
        return new ClickLabelAccessible(static_cast<ClickLabel*>(object));
    return nullptr;
}

void installFactory() {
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

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    const bool wasPressed = std::exchange(pressed_, false);
    QLabel::mouseReleaseEvent(e);
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
}

void setLabelText(QLabel* label, const QString& text) {
    if (label->text() == text) return;
    label->setText(text);
    if (label->accessibleName().isEmpty()) {
        QAccessibleEvent ev(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&ev);
    }
}

} // namespace pk
