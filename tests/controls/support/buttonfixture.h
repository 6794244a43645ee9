#pragma once
// A shown form to put buttons on, and the input a user gives them: the cursor
// over a button or away from every one, presses, keys and focus.

#include "controls/button/qxbutton.h"

#include <QImage>
#include <QWidget>

namespace test {

class ButtonForm : public QWidget {
public:
    ButtonForm();
    // Shows the form and makes it the active window (focus reaches its buttons).
    bool showActive();
    pk::QxButton* add(const QRect& geometry, const pk::PropertyBag& bag = pk::QxButton::standardBag());
};

// The cursor over the button's centre (or `at`), with the move it brings.
void hover(pk::QxButton* b, QPoint at = QPoint(-1, -1));
// The cursor to a place outside every button; the hover ends at the next tick.
void cursorAway();
// What the button shows, as raw &H00BBGGRR& values.
QImage shown(pk::QxButton* b);
quint32 shownAt(const QImage& img, int x, int y);
// A picture of w by h in `fill`, with an opaque rectangle `solid` drawn in `ink`.
QImage picture(int w, int h, quint32 fill, const QRect& solid, quint32 ink);

} // namespace test
