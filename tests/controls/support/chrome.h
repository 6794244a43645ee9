#pragma once
// A skinned window as start-up builds the main window's frame, and input as a
// user gives it: through the window system, with the pointer moved first.

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/skincaption.h"

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace pk::test {

QImage captionPicture();
QImage borderPicture();

// The pixel as opaque red, green and blue.
inline QRgb rgbAt(const QImage& im, int x, int y) { return im.pixel(x, y) | 0xFF000000u; }

// A window with a client widget, shown, skinned with the start-up values.
struct Skinned {
    explicit Skinned(QSize size = QSize(640, 400), quint32 style = ChromeWindow::kOverlapped, bool attach = true);
    // The same with a window of the test's own making.
    Skinned(std::unique_ptr<ChromeWindow> own, QSize size, quint32 style = ChromeWindow::kOverlapped, bool attach = true);
    ~Skinned();
    void attach();
    // What the screen shows of the window.
    QImage shot();

    std::unique_ptr<ChromeWindow> window;
    std::unique_ptr<cSkinCaption> skin;
};

// Mouse input through the window system, at a point of the window or of the screen.
void pointerTo(ChromeWindow& w, QPoint global);
void releaseAt(ChromeWindow& w, QPoint global);
// Releases the button at `global` once `ready` holds (or after `patienceMs`),
// from a timer: a modal loop started by the press sees the pointer first.
void releaseWhen(ChromeWindow& w, QPoint global, std::function<bool()> ready, bool* released, int patienceMs = 3000);
void movePointer(ChromeWindow& w, QPoint at);
void press(ChromeWindow& w, QPoint at);
// A press, and what follows it, run also when the press starts a modal loop
// (a caption drag, a popup).
void pressAndThen(ChromeWindow& w, QPoint at, std::function<void()> then);
void release(ChromeWindow& w, QPoint at);
void doubleClick(ChromeWindow& w, QPoint at);

// Runs `steps` one after another while popups open and close under a modal
// menu loop: each is retried every few milliseconds until it returns true. Gives
// up (closing every popup) after `patienceMs`; `done` tells whether all ran.
class PopupScript {
public:
    using Step = std::function<bool()>;
    explicit PopupScript(std::vector<Step> steps, int patienceMs = 4000);
    ~PopupScript();
    bool done() const { return next_ >= steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    struct Runner;
    std::unique_ptr<Runner> runner_;
};

// The popup open at the top of the loop, if any.
QMenu* openPopup();

} // namespace pk::test
