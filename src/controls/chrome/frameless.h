#pragma once
// A main window without the system frame: it reserves the caption (48 pixels)
// and border (10 pixels) margins of the skin, shows a plain caption with
// minimise, maximise and close, and moves when its caption is dragged.

#include <QWidget>

class QLabel;
class QToolButton;

namespace pk {

class FramelessWindow : public QWidget {
public:
    static constexpr int kCaptionHeight = 48;
    static constexpr int kBorder = 10;

    explicit FramelessWindow(QWidget* parent = nullptr);

    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const { return central_; }
    void setCaptionText(const QString& text);
    QString captionText() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void placeChildren();
    bool inCaption(const QPoint& p) const;

    QWidget* central_ = nullptr;
    QLabel* caption_ = nullptr;
    QToolButton* minimise_ = nullptr;
    QToolButton* maximise_ = nullptr;
    QToolButton* close_ = nullptr;
};

} // namespace pk
