#pragma once
// A tab strip whose tabs wrap into as many rows as its width needs. It holds no
// pages: the owner shows what a tab stands for. Tabs are numbered from 1, in the
// order they were added; one is always selected once any exists. The tabs form
// an exclusive button group (connect it with onOptionSelected), so a click, the
// arrow keys and an accessibility client all select a tab the same way. Screen
// readers see a page-tab list of page tabs, each with its caption.

#include <QAbstractButton>
#include <QWidget>
#include <vector>

class QButtonGroup;

namespace pk {

class TabStripTab : public QAbstractButton {
    Q_OBJECT
public:
    TabStripTab(const QString& key, const QString& caption, QWidget* parent);
    const QString& key() const { return key_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString key_;
};

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Appends a tab and returns its index; the first tab added is selected.
    int addTab(const QString& key, const QString& caption);
    int count() const { return int(tabs_.size()); }
    // 1..count; 0 while the strip has no tab.
    int selectedIndex() const;
    // Selects tab `index` as a click on it would (the group reports the change).
    void setSelectedIndex(int index);
    TabStripTab* tab(int index) const;
    // Ids of the group are the tab indexes.
    QButtonGroup* group() const { return group_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Places the tabs in rows for `width`; returns the height they take.
    int flow(int width, bool apply) const;

    std::vector<TabStripTab*> tabs_;
    QButtonGroup* group_ = nullptr;
};

} // namespace pk
