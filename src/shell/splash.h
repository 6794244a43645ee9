#pragma once
// The splash window shown while start-up works: borderless, black, exactly the
// size of its picture, centred on the screen, not in the taskbar.

#include <QPixmap>
#include <QWidget>

namespace pk {

class SplashWindow : public QWidget {
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    // Shows it and paints it at once: start-up pumps no events of its own.
    void showNow();
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap picture_;
};

} // namespace pk
