/*
 * Turns an HTML field into one line of plain UTF-8 text in a single left-to-right pass. HtmlToText
 * stops at each '<', '&' and '['. ReadTag measures a tag: block tags add a space, and SkipRawText
 * skips script and style bodies. Reference decodes a character reference through NumericReference
 * or libxml2's entity table, and AppendUtf8 writes the result. A [sound:...] mark is cut out and
 * its name collected. Any of these that does not parse is kept as ordinary text.
 */
#include "editor/html_text.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cstdint>

#include "editor/cell_text.h"

namespace qrv::editor {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kSoftHyphen = 0xAD;
constexpr size_t kLongestReference = 40;  // "&#x0000000010FFFF;" and every name in the table fit
constexpr std::string_view kSound = "[sound:";

// Tags whose end or start separates words as a line break does.
constexpr std::string_view kBreakingTags[] = {"br", "div", "p",  "li", "ul", "ol", "tr",    "td",         "th", "h1",
                                              "h2", "h3",  "h4", "h5", "h6", "hr", "table", "blockquote", "pre"};

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

// Encodes one code point in 1 to 4 bytes, after dropping soft hyphens and turning control
// characters into spaces. Example: U+00E9 is below 0x800, so it becomes 0xC3 (0xC0 | 0xE9 >> 6)
// and 0xA9 (0x80 | 0xE9 & 0x3F).
void AppendUtf8(std::string& out, char32_t code) {
    if (code == kSoftHyphen) return;               // only a hint where a line may break
    if (code < 0x20 || code == 0x7F) code = U' ';  // a cell is one line
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// "&#65;", "&#x41;": the character, or U+FFFD for what names none, as a browser reads it.
char32_t NumericReference(std::string_view digits) {
    const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (hex) digits.remove_prefix(1);
    if (digits.empty()) return kReplacement;
    uint32_t code = 0;
    for (char c : digits) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (hex && LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f')
            digit = static_cast<uint32_t>(LowerAscii(c) - 'a' + 10);
        else
            return kReplacement;
        code = code * (hex ? 16 : 10) + digit;
        // Checked after every digit, so code never exceeds 0x10FFFF before the next multiply and
        // cannot overflow 32 bits however many digits follow.
        if (code > 0x10FFFF) return kReplacement;
    }
    // Zero and UTF-16 surrogate values name no character either. Example: "x41" reads as hex 4 ×
    // 16 + 1 = 65, the letter A.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
    return code;
}

// The reference at `at` (which holds '&'): its length and character; length 0 when it is none, and the
// '&' is then text.
std::pair<size_t, char32_t> Reference(std::string_view html, size_t at) {
    // Looked for within a reference's length only, so that text full of '&' stays linear.
    const size_t end = html.substr(0, at + kLongestReference + 1).find(';', at + 1);
    if (end == std::string_view::npos) return {0, 0};
    const std::string_view body = html.substr(at + 1, end - at - 1);
    // Numeric references count as references even when they decode to U+FFFD. Named ones must be
    // all ASCII letters and digits and known to libxml2, or else the '&' stays text. Example:
    // "&amp;x" gives length 5 and '&'.
    if (!body.empty() && body[0] == '#') return {end - at + 1, NumericReference(body.substr(1))};
    if (body.empty() || !std::all_of(body.begin(), body.end(), IsAsciiAlnum)) return {0, 0};
    const std::string name(body);
    const htmlEntityDesc* named = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
    if (!named) return {0, 0};
    return {end - at + 1, static_cast<char32_t>(named->value)};
}

struct Tag {
    size_t length = 0;  // 0: not a tag; the '<' is text
    std::string name;
    bool closing = false;
};

Tag ReadTag(std::string_view html, size_t at) {
    Tag tag;
    // A comment runs to its "-->", or to the end of the text when unclosed, and has no name.
    if (html.substr(at, 4) == "<!--") {
        const size_t end = html.find("-->", at + 4);
        tag.length = end == std::string_view::npos ? html.size() - at : end + 3 - at;
        return tag;
    }
    size_t pos = at + 1;
    if (pos < html.size() && html[pos] == '/') {
        tag.closing = true;
        ++pos;
    }
    // "<!" and "<?" declarations are consumed as tags with an empty name. A '<' followed by
    // neither a letter nor these, as in "a < b", returns length 0 so the caller keeps it.
    const bool declaration = pos < html.size() && (html[pos] == '!' || html[pos] == '?');
    if (!declaration && (pos >= html.size() || !IsAsciiLetter(html[pos]))) return tag;
    while (pos < html.size() && IsAsciiAlnum(html[pos])) tag.name += LowerAscii(html[pos++]);
    // Quoted attribute values may hold '>'.
    char quote = 0;
    for (; pos < html.size(); ++pos) {
        const char c = html[pos];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            tag.length = pos + 1 - at;
            return tag;
        }
    }
    tag.length = html.size() - at;  // an unclosed tag runs to the end
    return tag;
}

bool Breaks(const std::string& name) {
    return std::find(std::begin(kBreakingTags), std::end(kBreakingTags), name) != std::end(kBreakingTags);
}

// Past the end tag of a raw-text element, or the end of the text.
size_t SkipRawText(std::string_view html, size_t from, const std::string& name) {
    // The name is lower-case, which is what StartsWithIgnoringCase compares against, so
    // "</SCRIPT>" ends a script. The returned position is past the next '>' after that end tag.
    for (size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2))
        if (StartsWithIgnoringCase(html.substr(at + 2), name)) {
            const size_t end = html.find('>', at);
            return end == std::string_view::npos ? html.size() : end + 1;
        }
    return html.size();
}

}  // namespace

std::string HtmlToText(std::string_view html, std::vector<std::string>* sounds) {
    std::string text;
    text.reserve(html.size());
    size_t pos = 0;
    // Once a "[sound:" has no ']' after it, no later mark can have one either, so further marks
    // are left as text without searching again.
    bool soundsMayClose = true;
    while (pos < html.size()) {
        const char c = html[pos];
        if (c == '<') {
            const Tag tag = ReadTag(html, pos);
            if (tag.length > 0) {
                pos += tag.length;
                // Block tags add a space whether opening or closing. Other tags, such as <img> or
                // <b>, vanish without one.
                if (Breaks(tag.name)) text += ' ';
                if (!tag.closing && (tag.name == "script" || tag.name == "style"))
                    pos = SkipRawText(html, pos, tag.name);
                continue;
            }
        } else if (c == '&') {
            const auto [length, code] = Reference(html, pos);
            if (length > 0) {
                AppendUtf8(text, code);
                pos += length;
                continue;
            }
        } else if (c == '[' && soundsMayClose && StartsWithIgnoringCase(html.substr(pos), kSound)) {
            const size_t end = html.find(']', pos);
            if (end != std::string_view::npos) {
                if (sounds) sounds->emplace_back(html.substr(pos + kSound.size(), end - pos - kSound.size()));
                pos = end + 1;
                continue;
            }
            soundsMayClose = false;  // none later closes either
        }
        // Bytes are copied through unchanged, multi-byte UTF-8 sequences included, since every
        // marker looked for is ASCII.
        text += c;
        ++pos;
    }
    return SqueezedBlanks(text, true);
}

}  // namespace qrv::editor
