/*
 * Assigns each of the 22 number buttons to one of three custom zones, keeping a button's back
 * colour and the number's letter in `attributes.customZone` in step. The letters are A, B and C,
 * or N for no zone. Clicks toggle a single button, a reset clears all of them, a restore repaints
 * the buttons from the stored letters, and a count reads the zones back from the colours.
 */
#include "engine/customzones.h"

namespace pk {

namespace {
const std::array<QString, 3> kLetters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
const QString kNoZone = QStringLiteral("N");
} // namespace

void ClickCustomZone(ZoneButtons& buttons, NumberAttributes& attributes, int index, int zone) {
    if (index < 0 || index >= 22 || zone < 0 || zone > 2) return;
    QString letter;
    // Only an uncoloured button takes the requested zone. Any coloured button is cleared,
    // whichever zone was asked: button 4 in zone A clicked for zone B becomes uncoloured with
    // letter N.
    if (buttons.backColor(index) == ZoneColorNone) {
        buttons.setBackColor(index, kZoneColors[std::size_t(zone)]);
        letter = kLetters[std::size_t(zone)];
    } else {
        buttons.setBackColor(index, ZoneColorNone);
        letter = kNoZone;
    }
    // `customZone` is indexed by number, so button i, shown as number i+1, writes entry i+1.
    attributes.customZone[std::size_t(index + 1)] = letter;
}

void ResetCustomZones(ZoneButtons& buttons, NumberAttributes& attributes) {
    for (int i = 0; i < 22; ++i) {
        buttons.setBackColor(i, ZoneColorNone);
        attributes.customZone[std::size_t(i + 1)] = kNoZone;
    }
}

void RestoreCustomZones(ZoneButtons& buttons, const NumberAttributes& attributes) {
    for (int i = 0; i < 22; ++i) {
        const QString& letter = attributes.customZone[std::size_t(i + 1)];
        // Letters other than A, B and C do not repaint the button, which keeps its current colour.
        for (std::size_t z = 0; z < 3; ++z)
            if (letter == kLetters[z]) buttons.setBackColor(i, kZoneColors[z]);
    }
}

std::array<int, 3> CountCustomZones(const ZoneButtons& buttons) {
    std::array<int, 3> count{};
    for (int i = 0; i < 22; ++i)
        for (std::size_t z = 0; z < 3; ++z)
            if (buttons.backColor(i) == kZoneColors[z]) {
                ++count[z];
                // Each button is counted once, in the first zone whose colour matches.
                break;
            }
    return count;
}

QString ZoneStateText(std::uint32_t color) {
    switch (color) {
    case ZoneColorI: return QStringLiteral("自定义区间I");
    case ZoneColorII: return QStringLiteral("自定义区间II");
    case ZoneColorIII: return QStringLiteral("自定义区间III");
    // A colour that is none of the three zones gives an empty text.
    default: return {};
    }
}

} // namespace pk
