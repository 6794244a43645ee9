/*
 * Builds a shown ChromeWindow with a client widget, caption text, size and position, optionally
 * skinned by a cSkinCaption with fixed colours, font and pictures, and supplies pointer helpers
 * that pair real cursor moves with synthetic presses and releases. pressAndThen, releaseWhen and
 * PopupScript hand work to timers, so scripted input can go on while a press or popup is being
 * handled.
 */
#include "support/chrome.h"

#include "platform/widgets/resources.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace pk::test {

QImage captionPicture() {
    initResources();
    return QImage(QStringLiteral(":/assets/caption.png")).convertToFormat(QImage::Format_RGB32);
}

QImage borderPicture() {
    initResources();
    return QImage(QStringLiteral(":/assets/border.png")).convertToFormat(QImage::Format_RGB32);
}

Skinned::Skinned(QSize size, quint32 style, bool attachNow)
    : Skinned(std::make_unique<ChromeWindow>(), size, style, attachNow) {}

Skinned::Skinned(std::unique_ptr<ChromeWindow> own, QSize size, quint32 style, bool attachNow) : window(std::move(own)) {
    window->setWindowStyle(style);
    window->setCentralWidget(new QWidget);
    window->setCaptionText(QStringLiteral("Pelora V6.1  测试"));
    window->resize(size);
    window->move(100, 100);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("the skinned window was not exposed");
    if (attachNow) attach();
}

// The skin is reset first, so it is gone before the window it was attached to.
Skinned::~Skinned() {
    skin.reset();
    window.reset();
}

void Skinned::attach() {
    skin = std::make_unique<cSkinCaption>();
    skin->setActiveCaptionColor(0x00FFFFFF);
    skin->setInActiveCaptionColor(0x00C0C0C0);
    skin->setActiveMenuColor(0);
    skin->setActiveMenuColorOver(0);
    skin->setInActiveMenuColor(0);
    skin->setMenuBackgroundColor(0x00CFCBCF);
    QFont f = skin->CaptionFont();
    f.setFamily(QStringLiteral("宋体"));
    f.setPointSize(9);
    skin->setCaptionFont(f);
    skin->setMenuFont(f);
    skin->Attach(window.get(), captionPicture(), borderPicture(), 19, 20, 90, 140, 240, 400);
    // Runs pending events before returning, so callers see the window after the attach has been
    // handled.
    QCoreApplication::processEvents();
}

QImage Skinned::shot() { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Over the window, moving the pointer is itself the mouse move; elsewhere
// the window that holds a pressed button still gets the move.
void pointerTo(ChromeWindow& w, QPoint global) {
    if (QGuiApplication::topLevelAt(global) != w.windowHandle())
        QTest::mouseMove(w.windowHandle(), global - w.windowHandle()->position());
    QCursor::setPos(global);
    QCoreApplication::processEvents();
}

void movePointer(ChromeWindow& w, QPoint at) { pointerTo(w, w.mapToGlobal(at)); }

void press(ChromeWindow& w, QPoint at) {
    movePointer(w, at);
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, at);
}

void pressAndThen(ChromeWindow& w, QPoint at, std::function<void()> then) {
    movePointer(w, at);
    // Queued with zero delay before the press, the callback runs at the next event-loop pass,
    // which also happens if handling the press enters a nested event loop, so it can act while the
    // button is still down.
    QTimer::singleShot(0, std::move(then));
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, at);
}

void releaseAt(ChromeWindow& w, QPoint global) {
    pointerTo(w, global);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, global - w.windowHandle()->position());
}

void release(ChromeWindow& w, QPoint at) { releaseAt(w, w.mapToGlobal(at)); }

void releaseWhen(ChromeWindow& w, QPoint global, std::function<bool()> ready, bool* released, int patienceMs) {
    auto* timer = new QTimer;
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    // Polls every 5 ms and releases once ready() returns true or patienceMs has passed, so a test
    // never waits for ever; the timer then deletes itself. w and released are captured by
    // reference and pointer, so both must outlive the polling.
    QObject::connect(timer, &QTimer::timeout, [timer, since, &w, global, ready, released, patienceMs] {
        if (!ready() && since->elapsed() < patienceMs) return;
        timer->stop();
        timer->deleteLater();
        releaseAt(w, global);
        *released = true;
    });
    timer->start(5);
}

void doubleClick(ChromeWindow& w, QPoint at) {
    movePointer(w, at);
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, at);
}

QMenu* openPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

struct PopupScript::Runner {
    QTimer timer;
    QElapsedTimer since;
};

PopupScript::PopupScript(std::vector<Step> steps, int patienceMs) : steps_(std::move(steps)), runner_(std::make_unique<Runner>()) {
    runner_->since.start();
    // Every 10 ms runs the current step: a step returning true advances, a false one is retried at
    // the next tick. Nothing runs once done() reports true. The lambda captures this, so the
    // script must stay alive while the timer runs.
    QObject::connect(&runner_->timer, &QTimer::timeout, [this, patienceMs] {
        if (done()) {
            runner_->timer.stop();
            return;
        }
        // Past patienceMs the script gives up and closes every open popup, so a stuck menu can't
        // block the test.
        if (runner_->since.elapsed() > patienceMs) {
            runner_->timer.stop();
            while (QWidget* p = QApplication::activePopupWidget()) p->close();
            return;
        }
        if (steps_[next_]()) ++next_;
    });
    runner_->timer.start(10);
}

PopupScript::~PopupScript() = default;

} // namespace pk::test
