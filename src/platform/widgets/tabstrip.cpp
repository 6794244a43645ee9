/*
 * Lays out checkable tab buttons in rows that wrap to the strip's width, as one exclusive group
 * whose ids are the tabs' 1-based positions. Selecting always goes through a button click, so
 * group signals fire alike for mouse, arrow keys, setSelectedIndex and an accessibility client's
 * press action. An accessibility factory, installed once, presents the strip as a page-tab list
 * and each tab as a selectable page tab. flow both places the tabs and computes the height a given
 * width needs.
 */
#include "platform/widgets/tabstrip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>

namespace pk {

namespace {

constexpr int kPadding = 4;  // pixels left and right of a caption, besides the style's own

// Reports a tab as a selectable page tab that is selected while checked, named by its caption when
// no accessible name is set.
class TabAccessible : public QAccessibleWidget {
public:
    explicit TabAccessible(TabStripTab* t) : QAccessibleWidget(t, QAccessible::PageTab) {}
    TabStripTab* tab() const { return static_cast<TabStripTab*>(object()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString n = QAccessibleWidget::text(t);
            return n.isEmpty() ? tab()->text() : n;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{QAccessibleActionInterface::pressAction()} + QAccessibleWidget::actionNames();
    }
    // A press on a disabled tab does nothing.
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction()) {
            if (tab()->isEnabled()) tab()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// Matched by the class name with its namespace; for other classes nullptr lets Qt try its other
// factories.
QAccessibleInterface* tabStripFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("pk::TabStripTab")) return new TabAccessible(static_cast<TabStripTab*>(object));
    if (className == QLatin1String("pk::TabStrip"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
    return nullptr;
}

// Text height plus 8 pixels, shared by every tab and by the strip's rows.
int rowHeight(const QWidget* w) { return w->fontMetrics().height() + 8; }

} // namespace

TabStripTab::TabStripTab(const QString& key, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), key_(key) {
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TabStripTab::keyPressEvent(QKeyEvent* e) {
    // The arrows walk the tabs in their order, across the rows; the new tab is selected.
    auto* strip = qobject_cast<TabStrip*>(parentWidget());
    // `at` is the tab's 1-based id, or -1 outside a strip. Left on tab 1 asks for tab 0, which
    // does not exist, so nothing happens: the arrows do not wrap. Home goes to 1 and End to the
    // last.
    const int at = strip ? strip->group()->id(this) : -1;
    int to = -1;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: to = at - 1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: to = at + 1; break;
    case Qt::Key_Home: to = 1; break;
    case Qt::Key_End: to = strip ? strip->count() : -1; break;
    // Other keys, Space among them, go to the button, which clicks on them.
    default: QAbstractButton::keyPressEvent(e); return;
    }
    if (TabStripTab* t = strip ? strip->tab(to) : nullptr) {
        t->setFocus(Qt::TabFocusReason);
        // A click rather than setChecked, so the group's pressed, toggled and clicked signals fire
        // as for the mouse.
        t->click();
    }
}

// The style sets the width around caption plus padding; the height is always the shared row
// height.
QSize TabStripTab::sizeHint() const {
    // What the style needs around the caption, as a tab bar would ask it.
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = text();
    const QSize caption(fontMetrics().horizontalAdvance(text()) + 2 * kPadding, rowHeight(this));
    const QSize s = style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, caption, this);
    return {s.width(), rowHeight(this)};
}

void TabStripTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = text();
    opt.rect = rect();
    opt.position = QStyleOptionTab::Middle;
    opt.selectedPosition = QStyleOptionTab::NotAdjacent;
    if (isChecked()) opt.state |= QStyle::State_Selected;
    if (isDown()) opt.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_TabBarTabShape, &opt, &p, this);
    // The caption centred in the whole tab (the style's own label rectangle assumes a tab bar).
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // An unselected tab's caption sits 2 pixels lower.
    const QRect text = rect().adjusted(2, isChecked() ? 0 : 2, -2, 0);
    p.drawText(text, Qt::AlignCenter, QAbstractButton::text());
    if (hasFocus()) {
        QStyleOptionFocusRect fo;
        fo.initFrom(this);
        fo.rect = text.adjusted(1, 2, -1, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
    }
}

TabStrip::TabStrip(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
    // Installed once per process, by the first strip built.
    static const bool installed = [] {
        QAccessible::installFactory(tabStripFactory);
        return true;
    }();
    Q_UNUSED(installed);
    group_->setExclusive(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Ids start at 1, so the first tab added is selected. Tabs are placed at once for the current
// width.
int TabStrip::addTab(const QString& key, const QString& caption) {
    auto* t = new TabStripTab(key, caption, this);
    t->setObjectName(key);
    tabs_.push_back(t);
    const int index = count();
    group_->addButton(t, index);
    if (index == 1) t->setChecked(true);
    t->show();
    flow(width(), true);
    updateGeometry();
    return index;
}

// No selection (checkedId -1) and an empty strip both give 0.
int TabStrip::selectedIndex() const { return std::max(0, group_->checkedId()); }

void TabStrip::setSelectedIndex(int index) {
    // An index outside 1..count is ignored; the click runs even for the tab already selected, and
    // does nothing on a disabled one.
    if (TabStripTab* t = tab(index)) t->click();
}

TabStripTab* TabStrip::tab(int index) const {
    return index >= 1 && index <= count() ? tabs_[std::size_t(index - 1)] : nullptr;
}

// Fills rows left to right, starting a row only when a tab that is not first in its row would
// overrun. Width 100 with tabs of 60, 50 and 30: the 50 starts row two at x 0 and the 30 follows
// at x 50, giving 2h + 2. A tab wider than the strip is narrowed to it; no tabs gives 0.
int TabStrip::flow(int width, bool apply) const {
    const int h = rowHeight(this);
    int x = 0, y = 0;
    for (TabStripTab* t : tabs_) {
        const int w = std::min(t->sizeHint().width(), std::max(1, width));
        if (x > 0 && x + w > width) {
            x = 0;
            y += h;
        }
        if (apply) t->setGeometry(x, y, w, h);
        x += w;
    }
    return tabs_.empty() ? 0 : y + h + 2;
}

// The same layout computed without moving any tab.
int TabStrip::heightForWidth(int width) const { return flow(width, false); }

// All tabs side by side in one row.
QSize TabStrip::sizeHint() const {
    int w = 0;
    for (TabStripTab* t : tabs_) w += t->sizeHint().width();
    return {w, rowHeight(this) + 2};
}

void TabStrip::resizeEvent(QResizeEvent*) { flow(width(), true); }

void TabStrip::paintEvent(QPaintEvent*) {
    // The line the tabs stand on, under the last row.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // The line along the bottom pixel row, spanning the full width.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace pk
