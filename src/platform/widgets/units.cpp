#include "platform/widgets/units.h"

#include <QGuiApplication>
#include <QPalette>

namespace pk {

QColor colorFromRaw(quint32 raw) {
    if (raw & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (raw & 0xFFu) {
        case 0x05: return pal.color(QPalette::Base);            // window
        case 0x08: return pal.color(QPalette::Text);            // window text
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x10: return pal.color(QPalette::Dark);            // button shadow
        case 0x11: return pal.color(QPalette::PlaceholderText); // grey text
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x14: return pal.color(QPalette::Light);           // button highlight
        case 0x0F:
        default: return pal.color(QPalette::Button);
        }
    }
    return QColor(int(raw & 0xFFu), int((raw >> 8) & 0xFFu), int((raw >> 16) & 0xFFu));
}

} // namespace pk
