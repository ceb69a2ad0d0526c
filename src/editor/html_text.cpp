#include "editor/html_text.h"

#include <algorithm>
#include <cstdint>

namespace qrv::editor {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr size_t kLongestReference = 32;  // "&#x0000000010FFFF;" and every name in the table fit

struct NamedReference {
    std::u16string_view name;
    char32_t code;
};

// The references Anki, KWordQuiz and word lists on the web write; others stay as written.
constexpr NamedReference kNamed[] = {
    {u"amp", u'&'},     {u"lt", u'<'},      {u"gt", u'>'},       {u"quot", u'"'},    {u"apos", u'\''},
    {u"nbsp", u' '},    {u"ensp", u' '},    {u"emsp", u' '},     {u"thinsp", u' '},  {u"shy", 0},
    {u"ndash", 0x2013}, {u"mdash", 0x2014}, {u"hellip", 0x2026}, {u"laquo", 0xAB},   {u"raquo", 0xBB},
    {u"lsquo", 0x2018}, {u"rsquo", 0x2019}, {u"sbquo", 0x201A},  {u"ldquo", 0x201C}, {u"rdquo", 0x201D},
    {u"bdquo", 0x201E}, {u"bull", 0x2022},  {u"middot", 0xB7},   {u"copy", 0xA9},    {u"reg", 0xAE},
    {u"trade", 0x2122}, {u"deg", 0xB0},     {u"times", 0xD7},    {u"divide", 0xF7},  {u"plusmn", 0xB1},
    {u"euro", 0x20AC},  {u"pound", 0xA3},   {u"sect", 0xA7},     {u"para", 0xB6},    {u"iexcl", 0xA1},
    {u"iquest", 0xBF},  {u"auml", 0xE4},    {u"ouml", 0xF6},     {u"uuml", 0xFC},    {u"Auml", 0xC4},
    {u"Ouml", 0xD6},    {u"Uuml", 0xDC},    {u"szlig", 0xDF},    {u"eacute", 0xE9},  {u"egrave", 0xE8},
    {u"ecirc", 0xEA},   {u"agrave", 0xE0},  {u"aacute", 0xE1},   {u"acirc", 0xE2},   {u"ccedil", 0xE7},
    {u"iacute", 0xED},  {u"oacute", 0xF3},  {u"uacute", 0xFA},   {u"ntilde", 0xF1},  {u"Eacute", 0xC9},
};

// Tags whose end or start separates words as a line break does.
constexpr std::u16string_view kBreakingTags[] = {u"br", u"div", u"p",     u"li",         u"ul", u"ol", u"tr",
                                                 u"td", u"th",  u"h1",    u"h2",         u"h3", u"h4", u"h5",
                                                 u"h6", u"hr",  u"table", u"blockquote", u"pre"};

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == 0xA0;
}

char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiAlnum(char16_t c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

void Append(std::u16string& out, char32_t code) {
    if (code == 0) return;
    if (code < 0x20 || code == 0x7F) code = u' ';  // a cell is one line
    if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        return;
    }
    out += static_cast<char16_t>(code);
}

// "&#65;", "&#x41;": the character, or U+FFFD for what names none.
char32_t NumericReference(std::u16string_view digits) {
    const bool hex = !digits.empty() && (digits[0] == u'x' || digits[0] == u'X');
    if (hex) digits.remove_prefix(1);
    if (digits.empty()) return kReplacement;
    uint32_t code = 0;
    for (char16_t c : digits) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && LowerAscii(c) >= u'a' && LowerAscii(c) <= u'f')
            digit = LowerAscii(c) - u'a' + 10;
        else
            return kReplacement;
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF) return kReplacement;
    }
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
    return code;
}

// The reference at `at` (which holds '&'): its length and character; length 0 when it is none.
std::pair<size_t, char32_t> Reference(std::u16string_view html, size_t at) {
    // Looked for within a reference's length only, so that text full of '&' stays linear.
    const size_t end = html.substr(0, at + kLongestReference + 1).find(u';', at + 1);
    if (end == std::u16string_view::npos) return {0, 0};
    const std::u16string_view body = html.substr(at + 1, end - at - 1);
    if (!body.empty() && body[0] == u'#') return {end - at + 1, NumericReference(body.substr(1))};
    for (const NamedReference& named : kNamed)
        if (named.name == body) return {end - at + 1, named.code};
    return {0, 0};
}

struct Tag {
    size_t length = 0;  // 0: not a tag; the '<' is text
    std::u16string name;
    bool closing = false;
};

Tag ReadTag(std::u16string_view html, size_t at) {
    Tag tag;
    if (html.substr(at, 4) == u"<!--") {
        const size_t end = html.find(u"-->", at + 4);
        tag.length = end == std::u16string_view::npos ? html.size() - at : end + 3 - at;
        return tag;
    }
    size_t pos = at + 1;
    if (pos < html.size() && html[pos] == u'/') {
        tag.closing = true;
        ++pos;
    }
    const bool declaration = pos < html.size() && (html[pos] == u'!' || html[pos] == u'?');
    if (!declaration && (pos >= html.size() || !IsAsciiLetter(html[pos]))) return tag;
    while (pos < html.size() && IsAsciiAlnum(html[pos])) tag.name += LowerAscii(html[pos++]);
    // Quoted attribute values may hold '>'.
    char16_t quote = 0;
    for (; pos < html.size(); ++pos) {
        const char16_t c = html[pos];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            tag.length = pos + 1 - at;
            return tag;
        }
    }
    tag.length = html.size() - at;  // an unclosed tag runs to the end
    return tag;
}

bool Breaks(const std::u16string& name) {
    return std::find(std::begin(kBreakingTags), std::end(kBreakingTags), name) != std::end(kBreakingTags);
}

// Past the end tag of a raw-text element, or the end of the text.
size_t SkipRawText(std::u16string_view html, size_t from, const std::u16string& name) {
    for (size_t at = html.find(u"</", from); at != std::u16string_view::npos; at = html.find(u"</", at + 2))
        if (StartsWithIgnoringCase(html.substr(at + 2), name)) {
            const size_t end = html.find(u'>', at);
            return end == std::u16string_view::npos ? html.size() : end + 1;
        }
    return html.size();
}

std::u16string Squeezed(const std::u16string& text) {
    std::u16string out;
    bool pendingBlank = false;
    for (char16_t c : text) {
        if (IsBlank(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += u' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

}  // namespace

std::u16string HtmlToText(std::u16string_view html) {
    std::u16string text;
    text.reserve(html.size());
    size_t pos = 0;
    bool soundsMayClose = true;
    while (pos < html.size()) {
        const char16_t c = html[pos];
        if (c == u'<') {
            const Tag tag = ReadTag(html, pos);
            if (tag.length > 0) {
                pos += tag.length;
                if (Breaks(tag.name)) text += u' ';
                if (!tag.closing && (tag.name == u"script" || tag.name == u"style"))
                    pos = SkipRawText(html, pos, tag.name);
                continue;
            }
        } else if (c == u'&') {
            const auto [length, code] = Reference(html, pos);
            if (length > 0) {
                Append(text, code);
                pos += length;
                continue;
            }
        } else if (c == u'[' && soundsMayClose && StartsWithIgnoringCase(html.substr(pos), u"[sound:")) {
            const size_t end = html.find(u']', pos);
            if (end != std::u16string_view::npos) {
                pos = end + 1;
                continue;
            }
            soundsMayClose = false;  // none later closes either
        }
        text += c;
        ++pos;
    }
    return Squeezed(text);
}

}  // namespace qrv::editor
