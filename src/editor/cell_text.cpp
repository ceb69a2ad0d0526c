/*
 * Byte-level text checks for cells. They find where a byte string stops being well-formed UTF-8,
 * and they collapse blanks into the single inner spaces a learner can type. SequenceLength
 * validates one sequence at a time, and FirstLineNotUtf8 walks the text with it while counting
 * newlines. SqueezedBlanks and HasOnlySingleInnerSpaces share IsAsciiBlank, so without nbsp the
 * check matches what the squeeze removes.
 */
#include "editor/cell_text.h"

namespace qrv::editor {

namespace {

bool IsAsciiBlank(char c) {
    // Tab, line feed, vertical tab, form feed and carriage return are the contiguous bytes 0x09 to
    // 0x0D.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none (overlong forms, surrogates
// and code points past U+10FFFF are not well-formed).
size_t SequenceLength(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length;
    // The allowed range of the second byte. It is narrowed for E0 (no overlong three-byte forms),
    // ED (no surrogates), F0 (no overlong four-byte forms) and F4 (nothing past U+10FFFF).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // C0, C1, F5 to FF and bare continuation bytes 80 to BF cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is not well-formed.
    if (at + length > bytes.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

size_t FirstLineNotUtf8(std::string_view bytes) {
    size_t line = 1;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = SequenceLength(bytes, at);
        if (length == 0) return line;
        // Only '\n' advances the line count; a lone '\r' does not.
        if (bytes[at] == '\n') ++line;
        at += length;
    }
    return 0;
}

std::string SqueezedBlanks(std::string_view text, bool nbsp) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool isNbsp = nbsp && text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0';
        if (IsAsciiBlank(text[i]) || isNbsp) {
            // A space becomes pending only once some text is out, so leading blanks vanish.
            // Trailing blanks are never written, because a space is added only before the next
            // non-blank: "  a \t b  " gives "a b".
            pendingBlank = !out.empty();
            // Skips the A0 byte of the two-byte U+00A0 sequence.
            if (isNbsp) ++i;
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += text[i];
    }
    return out;
}

bool HasOnlySingleInnerSpaces(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsAsciiBlank(text[i])) continue;
        // A blank other than a space, a space at either end, or two spaces in a row would all be
        // changed by SqueezedBlanks; U+00A0 is not looked at.
        if (text[i] != ' ' || i == 0 || i + 1 == text.size() || text[i + 1] == ' ') return false;
    }
    return true;
}

}  // namespace qrv::editor
