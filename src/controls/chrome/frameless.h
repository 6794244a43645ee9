#pragma once
// A main window without the system frame: it reserves the caption (48 pixels)
// and border (10 pixels) margins of the later skin, shows a plain caption with
// minimise, maximise and close, moves when its caption is dragged and resizes
// from its border. Close goes through QWidget::close(), so the owner can refuse
// it in closeEvent or an event filter.

#include <QPoint>
#include <QWidget>

class QLabel;
class QToolButton;

namespace pk {

class FramelessWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 48;
    static constexpr int kBorder = 10;

    explicit FramelessWindow(QWidget* parent = nullptr);

    // The client area inside the margins; the window takes ownership and
    // deletes the previous one.
    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const { return central_; }
    void setCaptionText(const QString& text);
    QString captionText() const;

    QToolButton* minimiseButton() const { return minimise_; }
    QToolButton* maximiseButton() const { return maximise_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void placeChildren();
    bool inCaption(const QPoint& p) const;
    Qt::Edges edgesAt(const QPoint& p) const;
    void toggleMaximised();

    QWidget* central_ = nullptr;
    QLabel* caption_ = nullptr;
    QToolButton* minimise_ = nullptr;
    QToolButton* maximise_ = nullptr;
    QToolButton* close_ = nullptr;
    // Moving by hand where the window system cannot move the window itself.
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace pk
