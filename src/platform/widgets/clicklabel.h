#pragma once
// A label that reports a click: a mouse button released over it, or the press
// action of an accessibility client (so screen readers and automation tools can
// use it as the mouse would). It takes no keyboard focus, as a label does.

#include <QLabel>

namespace pk {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

    // Runs the click as the mouse would (nothing while disabled).
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool pressed_ = false;
};

} // namespace pk
