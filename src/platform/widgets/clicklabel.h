#pragma once
// A label that reports a click: a mouse button released over it, or the press
// action of an accessibility client (so screen readers and automation tools can
// use it as the mouse would). Screen readers read its caption as its name (its
// tool tip when it has no caption, a picture). It takes no keyboard focus, as a
// label does, unless it is a link: a link is a tab stop whose click Enter or
// Space runs, and reads as a link.

#include <QLabel>

namespace pk {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

    // Runs the click as the mouse would (nothing while disabled).
    void click();

    void setLink(bool on);
    bool isLink() const { return link_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool pressed_ = false;
    bool link_ = false;
};

// Sets a label's caption and tells screen readers, which read the caption as the
// label's name (a label says nothing to them when its text changes).
void setLabelText(QLabel* label, const QString& text);

} // namespace pk
