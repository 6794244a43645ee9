#include "platform/widgets/units.h"

#include <QGuiApplication>
#include <QPalette>

namespace pk {

QColor systemColor(int index, bool* ok) {
    const QPalette pal = QGuiApplication::palette();
    if (ok) *ok = true;
    switch (index) {
    case 0: return pal.color(QPalette::Button);            // scroll bar
    case 1: return pal.color(QPalette::Dark);              // desktop
    case 2: return pal.color(QPalette::Highlight);         // active caption
    case 3: return pal.color(QPalette::Mid);               // inactive caption
    case 4: return pal.color(QPalette::Window);            // menu
    case 5: return pal.color(QPalette::Base);              // window
    case 6: return pal.color(QPalette::Shadow);            // window frame
    case 7: return pal.color(QPalette::WindowText);        // menu text
    case 8: return pal.color(QPalette::Text);              // window text
    case 9: return pal.color(QPalette::HighlightedText);   // caption text
    case 10: return pal.color(QPalette::Button);           // active border
    case 11: return pal.color(QPalette::Button);           // inactive border
    case 12: return pal.color(QPalette::Mid);              // application workspace
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);           // button face
    case 16: return pal.color(QPalette::Dark);             // button shadow
    case 17: return pal.color(QPalette::PlaceholderText);  // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Light);            // inactive caption text
    case 20: return pal.color(QPalette::Light);            // 3-D highlight
    case 21: return pal.color(QPalette::Shadow);           // 3-D dark shadow
    case 22: return pal.color(QPalette::Midlight);         // 3-D light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);             // hot-tracked item
    case 27: return pal.color(QPalette::Highlight);        // gradient of the active caption
    case 28: return pal.color(QPalette::Mid);              // gradient of the inactive caption
    case 29: return pal.color(QPalette::Highlight);        // highlighted menu item
    case 30: return pal.color(QPalette::Window);           // menu bar
    default:
        if (ok) *ok = false;
        return {};
    }
}

QColor colorFromRaw(quint32 raw) {
    if (raw & 0x80000000u) {
        bool ok = false;
        const QColor c = systemColor(int(raw & 0xFFu), &ok);
        return ok ? c : QGuiApplication::palette().color(QPalette::Button);
    }
    return QColor(int(raw & 0xFFu), int((raw >> 8) & 0xFFu), int((raw >> 16) & 0xFFu));
}

} // namespace pk
