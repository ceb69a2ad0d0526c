/*
 * Turns a Kept result into a short coloured notice for the trainer's bar and into a full account,
 * in the chosen language. Bar texts are limited in UTF-16 units: wordings built around the file
 * name try longer patterns first, and texts carrying a system reason are cut with an ellipsis.
 */
#include "mistakes/bar_notice.h"

#include "kit/text_conversion.h"
#include "mistakes/mistakes_texts.h"
#include "u_plug_info.h"

namespace qrv::mistakes {

namespace {

std::u16string Number(int value) {
    return kit::Utf16(std::to_string(value));
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::u16string CutToFit(std::u16string text, size_t characters) {
    // A zero limit leaves the text as it is.
    if (text.size() <= characters || characters == 0) return text;
    // One unit is kept for the ellipsis: a 10-unit text cut to 5 keeps 4 units plus "…".
    size_t keep = characters - 1;
    // A high surrogate at the cut would lose its pair, so it goes too; then trailing blanks are
    // trimmed.
    if (keep > 0 && IsHighSurrogate(text[keep - 1])) --keep;
    while (keep > 0 && text[keep - 1] == u' ') --keep;
    text.resize(keep);
    return text + u"…";
}

namespace {

// The longest wording that fits the bar around the whole name; the name alone when none does.
std::u16string AroundTheName(std::initializer_list<std::u16string_view> patterns, const std::u16string& name,
                             const std::u16string& count) {
    for (const std::u16string_view pattern : patterns) {
        std::u16string text = kit::Format(pattern, {count, name});
        // %1 is the count and %2 the name; the first pattern whose result fits wins.
        if (text.size() <= kNamedBarCharacters) return text;
    }
    return name;
}

}  // namespace

BarNotice NoticeOf(const Kept& kept, std::u16string_view language) {
    const auto pick = [&](const kit::Text& text) { return kit::Pick(text, language); };
    // The bar names only the file name; AccountOf gives the whole path.
    const std::u16string name = kit::Utf16(kept.file.filename().string());
    const std::u16string reason = kit::Utf16(kept.reason);
    switch (kept.result) {
        case Kept::Result::Saved:
            return {AroundTheName({pick(texts::kSavedBar), pick(texts::kSavedShortBar)}, name, Number(kept.entries)),
                    QRV_COLOR_BLUE};
        case Kept::Result::NoneLeft:
        case Kept::Result::NoneNew: return {std::u16string(pick(texts::kNoneBar)), QRV_COLOR_GREEN};
        // No count is passed, so a %1 in that wording is filled with nothing.
        case Kept::Result::NotOurs: return {AroundTheName({pick(texts::kNotOursBar)}, name, u""), QRV_COLOR_RED};
        case Kept::Result::NotSaved:
            return {CutToFit(kit::Format(pick(texts::kNotSavedBar), {reason}), kBarCharacters), QRV_COLOR_RED};
        case Kept::Result::NotRemoved:
            return {CutToFit(kit::Format(pick(texts::kNotRemovedBar), {reason}), kBarCharacters), QRV_COLOR_RED};
    }
    // Reached only for a value outside the listed results; gives an empty notice.
    return {};
}

std::u16string AccountOf(const Kept& kept, std::u16string_view language) {
    const auto pick = [&](const kit::Text& text) { return kit::Pick(text, language); };
    const std::u16string file = kit::Utf16(kept.file.string());
    const std::u16string reason = kit::Utf16(kept.reason);
    switch (kept.result) {
        case Kept::Result::Saved: return kit::Format(pick(texts::kSavedFull), {Number(kept.entries), file});
        case Kept::Result::NoneLeft: return kit::Format(pick(texts::kNoneFull), {file});
        case Kept::Result::NoneNew: return kit::Format(pick(texts::kNoneNewFull), {file});
        case Kept::Result::NotOurs: return kit::Format(pick(texts::kNotOursFull), {file});
        case Kept::Result::NotSaved: return kit::Format(pick(texts::kNotSavedFull), {file, reason});
        case Kept::Result::NotRemoved: return kit::Format(pick(texts::kNotRemovedFull), {file, reason});
    }
    return {};
}

}  // namespace qrv::mistakes
