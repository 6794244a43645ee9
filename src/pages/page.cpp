/*
 * Gives each page its indexed frame name and places widgets from twip geometry.
 */
#include "pages/page.h"

namespace pk {

Page::Page(PageContext& context, page::PageIndex index, QWidget* parent)
    : QFrame(parent), context_(context), index_(index) {
    // Example: index 3 gives the object name "FrameSub(3)".
    setObjectName(indexedName("FrameSub", index));
}

QString indexedName(const char* name, int i) {
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

void place(QWidget* w, const TwipRect& r) {
    QRect px = toPixels(r);
    if (px.width() < 0) px.setWidth(0);
    if (px.height() < 0) px.setHeight(0);
    w->setGeometry(px);
}

} // namespace pk
