#include "platform/text.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <optional>

namespace qrv {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// Lead byte -> number of continuation bytes for the base rule; nullopt for a malformed lead.
std::optional<int> BaseContinuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead < 0xC0) return std::nullopt;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF5) return 3;
    return std::nullopt;
}

// Strict well-formedness (Unicode table 3-7): the allowed range of the first continuation byte.
struct StoreLead {
    int continuations;
    unsigned char firstLow;
    unsigned char firstHigh;
};

std::optional<StoreLead> ClassifyStoreLead(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return StoreLead{1, 0x80, 0xBF};
    if (lead == 0xE0) return StoreLead{2, 0xA0, 0xBF};
    if (lead == 0xED) return StoreLead{2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return StoreLead{2, 0x80, 0xBF};
    if (lead == 0xF0) return StoreLead{3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return StoreLead{3, 0x80, 0xBF};
    if (lead == 0xF4) return StoreLead{3, 0x80, 0x8F};
    return std::nullopt;
}

char32_t LeadBits(unsigned char lead, int continuations) {
    static constexpr unsigned char kMasks[] = {0x7F, 0x1F, 0x0F, 0x07};
    return lead & kMasks[continuations];
}

}  // namespace

std::string ToStore(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (!IsSurrogate(unit)) {
            AppendUtf8(out, unit);
        } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else {
            out += '?';
        }
    }
    return out;
}

// Each maximal ill-formed subpart becomes one U+FFFD, the usual practice of UTF-8 decoders.
std::u16string FromStore(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const std::optional<StoreLead> kind = ClassifyStoreLead(lead);
        ++i;
        if (!kind) {
            out += kReplacement;
            continue;
        }
        char32_t cp = LeadBits(lead, kind->continuations);
        int taken = 0;
        for (; taken < kind->continuations && i < bytes.size(); ++taken) {
            const auto next = static_cast<unsigned char>(bytes[i]);
            const bool first = taken == 0;
            const bool inRange = first ? (next >= kind->firstLow && next <= kind->firstHigh) : IsContinuation(next);
            if (!inRange) break;
            cp = (cp << 6) | (next & 0x3F);
            ++i;
        }
        if (taken == kind->continuations) {
            AppendUtf16(out, cp);
        } else {
            out += kReplacement;
        }
    }
    return out;
}

std::u16string U16(std::string_view utf8) {
    return FromStore(utf8);
}

// Writes through a raw pointer into a buffer of the right bound (never more code units than bytes), as
// a base line can be megabytes long.
std::u16string DecodeBaseLine(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    char16_t* const begin = out.data();
    char16_t* dst = begin;
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = src + bytes.size();
    while (src != end) {
        const unsigned char lead = *src++;
        if (lead < 0x80) {
            *dst++ = lead;
            continue;
        }
        const std::optional<int> continuations = BaseContinuationCount(lead);
        if (!continuations || end - src < *continuations) return {};
        char32_t cp = LeadBits(lead, *continuations);
        for (int k = 0; k < *continuations; ++k) {
            const unsigned char next = *src++;
            if (!IsContinuation(next)) return {};
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp > 0x10FFFF) return {};
        if (cp < 0x10000) {
            *dst++ = static_cast<char16_t>(cp);
        } else {
            *dst++ = static_cast<char16_t>(0xD800 | ((cp - 0x10000) >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        }
    }
    out.resize(static_cast<size_t>(dst - begin));
    return out;
}

char16_t FoldCase(char16_t unit) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (unicode) return static_cast<char16_t>(towlower_l(unit, unicode));
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

std::u16string IntToText(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::string FileNamePart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace qrv
