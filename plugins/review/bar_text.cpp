/*
 * Fits a name into the service bar: BarText measures the pattern with an empty name, then
 * ElideLeft cuts the name from its left to the room left over.
 */
#include "review/bar_text.h"

#include "kit/texts.h"

namespace qrv::review {

std::u16string ElideLeft(std::u16string_view name, std::size_t room) {
    if (name.size() <= room) return std::u16string(name);
    if (room == 0) return {};
    // Keeps room - 1 units, so with the ellipsis the result is exactly room units long, or one
    // shorter after a skipped low surrogate.
    std::size_t from = name.size() - (room - 1);
    // Never half a surrogate pair.
    if (from < name.size() && name[from] >= 0xDC00 && name[from] <= 0xDFFF) ++from;
    return u"…" + std::u16string(name.substr(from));
}

std::u16string BarText(std::u16string_view pattern, std::u16string_view name, std::u16string_view value) {
    const std::size_t rest = kit::Format(pattern, {u"", value}).size();
    const std::size_t room = rest < kBarCharacters ? kBarCharacters - rest : 0;
    return kit::Format(pattern, {ElideLeft(name, room), value});
}

}  // namespace qrv::review
