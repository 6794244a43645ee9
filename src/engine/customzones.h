#pragma once
// The custom zones 自定义区间I to III: the back colours of the 22 zone buttons are
// the assignment, kept equal to the custom-zone letters of the number attributes
// by every rule here. The page hands in its buttons through ZoneButtons.

#include "history/attributes.h"

#include <QString>
#include <array>
#include <cstdint>

namespace pk {

// The colours of zones I, II and III, also the back colours of their legend labels.
inline constexpr std::uint32_t ZoneColorI = 0x008080FFu;
inline constexpr std::uint32_t ZoneColorII = 0x00FF8080u;
inline constexpr std::uint32_t ZoneColorIII = 0x00C000C0u;
inline constexpr std::array<std::uint32_t, 3> kZoneColors{ZoneColorI, ZoneColorII, ZoneColorIII};
// A number in no custom zone: the button face.
inline constexpr std::uint32_t ZoneColorNone = 0x8000000Fu;

// The 22 zone buttons, index 0 = number 01.
class ZoneButtons {
public:
    virtual ~ZoneButtons() = default;
    virtual std::uint32_t backColor(int index) const = 0;
    virtual void setBackColor(int index, std::uint32_t raw) = 0;
};

// A click on zone button `index` (0..21) with zone option `zone` (0..2) selected: a
// number in no zone joins that zone, a number in any zone leaves it.
void ClickCustomZone(ZoneButtons& buttons, NumberAttributes& attributes, int index, int zone);
// 重设: every number in no zone.
void ResetCustomZones(ZoneButtons& buttons, NumberAttributes& attributes);
// Start-up: paints each button by its number's letter ("A", "B", "C"); any other
// letter leaves the button as it is.
void RestoreCustomZones(ZoneButtons& buttons, const NumberAttributes& attributes);
// ZoneCount: the numbers in zones I, II and III, by the buttons' colours.
std::array<int, 3> CountCustomZones(const ZoneButtons& buttons);

// The zone's name for screen readers ("自定义区间I" ...), empty for no zone.
QString ZoneStateText(std::uint32_t color);

} // namespace pk
