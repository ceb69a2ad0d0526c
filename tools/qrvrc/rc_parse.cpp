#include "rc_parse.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace qrv::rc {

namespace {

constexpr uint32_t kMaxStringId = 0xFFFF;
constexpr std::size_t kMaxTextUnits = 0xFFFF;  // the length prefix of a string resource is 16 bits
constexpr uint32_t kMaxPrimaryLanguage = 0x3FF;
constexpr uint32_t kMaxSubLanguage = 0x3F;
// Room for the longest text a string resource holds (65535 units, up to 3 UTF-8 bytes each); anything
// longer is no resource script.
constexpr std::size_t kMaxLineBytes = 256 * 1024;

struct ParseFailure {
    RcError error;
};

[[noreturn]] void Fail(int line, std::string message) {
    throw ParseFailure{RcError{line, std::move(message)}};
}

std::string Upper(std::string_view word) {
    std::string result(word);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

int DigitValue(char c, int base) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isdigit(byte)) return c - '0';
    if (base == 16 && std::isxdigit(byte)) return std::tolower(byte) - 'a' + 10;
    return -1;
}

// Decimal, or hexadecimal with 0x.
std::optional<uint32_t> ParseNumber(std::string_view word) {
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : word) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

void AppendCodePoint(std::u16string& text, char32_t cp) {
    if (cp < 0x10000) {
        text.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

struct Token {
    enum class Kind { Word, Text, Comma, Open, Close, End };
    Kind kind = Kind::End;
    std::string word;     // Word: as written
    std::u16string text;  // Text: decoded
    int line = 0;
};

std::string Describe(const Token& token) {
    switch (token.kind) {
        case Token::Kind::Word: return "'" + token.word + "'";
        case Token::Kind::Text: return "a quoted text";
        case Token::Kind::Comma: return "','";
        case Token::Kind::Open: return "'{'";
        case Token::Kind::Close: return "'}'";
        case Token::Kind::End: return "the end of the file";
    }
    return {};
}

class Lexer {
public:
    explicit Lexer(std::string_view source) : src_(source) {
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        if (src_.starts_with(kBom)) pos_ = kBom.size();
    }

    Token Next() {
        SkipBlanks();
        Token token;
        token.line = line_;
        if (AtEnd()) return token;
        const char c = src_[pos_];
        if (c == '"' || (c == 'L' && Peek(1) == '"')) {
            pos_ += c == 'L' ? 2 : 1;
            token.kind = Token::Kind::Text;
            token.text = ReadText(token.line);
            return token;
        }
        if (IsWordChar(c)) {
            token.kind = Token::Kind::Word;
            const std::size_t start = pos_;
            while (!AtEnd() && IsWordChar(src_[pos_])) ++pos_;
            token.word = std::string(src_.substr(start, pos_ - start));
            return token;
        }
        ++pos_;
        if (c == ',')
            token.kind = Token::Kind::Comma;
        else if (c == '{')
            token.kind = Token::Kind::Open;
        else if (c == '}')
            token.kind = Token::Kind::Close;
        else
            Fail(line_, UnexpectedCharacter(c));
        return token;
    }

private:
    static bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    static std::string UnexpectedCharacter(char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x21 && byte < 0x7F) return std::string("unexpected character '") + c + "'";
        std::array<char, 8> hex{};
        std::snprintf(hex.data(), hex.size(), "0x%02X", byte);
        return std::string("unexpected byte ") + hex.data() + " outside a quoted text";
    }

    bool AtEnd() const { return pos_ >= src_.size(); }
    char Peek(std::size_t ahead) const { return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0'; }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char c = src_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart_ = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && Peek(1) == '/') {
                SkipToLineEnd();
            } else if (c == '/' && Peek(1) == '*') {
                SkipBlockComment();
            } else if (c == '#' && lineStart_) {
                const std::size_t start = pos_;
                SkipToLineEnd();
                CheckDirective(src_.substr(start, pos_ - start));
            } else {
                lineStart_ = false;
                return;
            }
        }
    }

    void SkipToLineEnd() {
        while (!AtEnd() && src_[pos_] != '\n') ++pos_;
    }

    void SkipBlockComment() {
        const int startLine = line_;
        pos_ += 2;
        while (!(Peek(0) == '*' && Peek(1) == '/')) {
            if (AtEnd()) Fail(startLine, "comment is not closed with */");
            if (src_[pos_++] == '\n') ++line_;
        }
        pos_ += 2;
    }

    // Texts are read as UTF-8, so a script declaring another code page would be misread.
    void CheckDirective(std::string_view directive) const {
        const std::optional<std::string_view> codePage = CodePageOf(directive);
        if (codePage && *codePage != "65001")
            Fail(line_, "code_page(" + std::string(*codePage) +
                            ") is not supported: save the file as UTF-8 and use "
                            "#pragma code_page(65001)");
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

    static std::string_view SkipLineBlanks(std::string_view text) {
        while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
        return text;
    }

    // Takes `word` off the front of `text`, or says it is not there.
    static bool Consume(std::string_view& text, std::string_view word) {
        if (!text.starts_with(word)) return false;
        text.remove_prefix(word.size());
        return true;
    }

    // The argument of "#pragma code_page(ARG)"; nullopt for any other directive.
    static std::optional<std::string_view> CodePageOf(std::string_view directive) {
        std::string_view rest = directive;
        if (!Consume(rest, "#")) return std::nullopt;
        rest = SkipLineBlanks(rest);
        if (!Consume(rest, "pragma") || rest.empty() || !IsBlank(rest.front())) return std::nullopt;
        rest = SkipLineBlanks(rest);
        if (!Consume(rest, "code_page")) return std::nullopt;
        rest = SkipLineBlanks(rest);
        if (!Consume(rest, "(")) return std::nullopt;
        rest = SkipLineBlanks(rest);
        const std::size_t argumentEnd = std::min(rest.find_first_of(") \t\r\f\v"), rest.size());
        const std::string_view argument = rest.substr(0, argumentEnd);
        if (!SkipLineBlanks(rest.substr(argumentEnd)).starts_with(')')) return std::nullopt;
        return argument;
    }

    std::u16string ReadText(int startLine) {
        std::u16string text;
        for (;;) {
            if (AtEnd() || src_[pos_] == '\n' || src_[pos_] == '\r') Fail(startLine, "missing closing quote");
            const char c = src_[pos_++];
            if (c == '"') {
                if (Peek(0) != '"') return text;
                ++pos_;
                text.push_back(u'"');
            } else if (c == '\\') {
                ReadEscape(text);
            } else if (static_cast<unsigned char>(c) < 0x80) {
                text.push_back(static_cast<char16_t>(c));
            } else {
                --pos_;
                AppendCodePoint(text, ReadUtf8());
            }
        }
    }

    void ReadEscape(std::u16string& text) {
        const char c = AtEnd() ? '\0' : src_[pos_++];
        switch (c) {
            case 'n': text.push_back(u'\n'); return;
            case 't': text.push_back(u'\t'); return;
            case 'r': text.push_back(u'\r'); return;
            case 'a': text.push_back(u'\a'); return;
            case '\\': text.push_back(u'\\'); return;
            case '"': text.push_back(u'"'); return;
            case 'x': text.push_back(ReadHexUnit()); return;
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7': text.push_back(ReadOctalUnit(c)); return;
            default:
                if (c == '\n' || c == '\r' || c == '\0') Fail(line_, "missing closing quote");
                Fail(line_, std::string("unknown escape sequence '\\") + c + "'");
        }
    }

    char16_t ReadHexUnit() {
        uint32_t value = 0;
        int digits = 0;
        for (; digits < 4 && DigitValue(Peek(0), 16) >= 0; ++digits)
            value = value * 16 + static_cast<uint32_t>(DigitValue(src_[pos_++], 16));
        if (digits == 0) Fail(line_, "\\x needs 1 to 4 hexadecimal digits");
        return static_cast<char16_t>(value);
    }

    // Up to three octal digits, the first already read; other resource compilers write these.
    char16_t ReadOctalUnit(char first) {
        uint32_t value = static_cast<uint32_t>(first - '0');
        for (int digits = 1; digits < 3 && Peek(0) >= '0' && Peek(0) <= '7'; ++digits)
            value = value * 8 + static_cast<uint32_t>(src_[pos_++] - '0');
        return static_cast<char16_t>(value);
    }

    // One strictly well-formed UTF-8 sequence: no overlong forms, surrogates or values past U+10FFFF.
    char32_t ReadUtf8() {
        const auto lead = static_cast<unsigned char>(src_[pos_]);
        int extra = -1;
        if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3;
        if (extra < 0) Fail(line_, "invalid UTF-8 in a quoted text");
        char32_t cp = lead & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(Peek(i));
            if ((next & 0xC0) != 0x80) Fail(line_, "invalid UTF-8 in a quoted text");
            cp = cp << 6 | (next & 0x3F);
        }
        static constexpr std::array<char32_t, 4> kSmallest{0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            Fail(line_, "invalid UTF-8 in a quoted text");
        pos_ += extra + 1;
        return cp;
    }

    std::string_view src_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
};

const std::map<std::string, uint32_t>& PrimaryLanguages() {
    static const std::map<std::string, uint32_t> names{
        {"LANG_NEUTRAL", 0x00},   {"LANG_GERMAN", 0x07},    {"LANG_ENGLISH", 0x09}, {"LANG_SPANISH", 0x0A},
        {"LANG_FRENCH", 0x0C},    {"LANG_ITALIAN", 0x10},   {"LANG_POLISH", 0x15},  {"LANG_RUSSIAN", 0x19},
        {"LANG_UKRAINIAN", 0x22}, {"LANG_BELARUSIAN", 0x23}};
    return names;
}

const std::map<std::string, uint32_t>& SubLanguages() {
    static const std::map<std::string, uint32_t> names{{"SUBLANG_NEUTRAL", 0x00},     {"SUBLANG_DEFAULT", 0x01},
                                                       {"SUBLANG_SYS_DEFAULT", 0x02}, {"SUBLANG_ENGLISH_US", 0x01},
                                                       {"SUBLANG_ENGLISH_UK", 0x02},  {"SUBLANG_RUSSIAN_RUSSIA", 0x01}};
    return names;
}

class Parser {
public:
    explicit Parser(std::string_view source) : lexer_(source) { Advance(); }

    std::vector<RcString> ParseFile() {
        while (current_.kind != Token::Kind::End) {
            if (current_.kind != Token::Kind::Word)
                Fail(current_.line, "unexpected " + Describe(current_) + "; expected STRINGTABLE or LANGUAGE");
            const std::string keyword = Upper(current_.word);
            if (keyword == "LANGUAGE") {
                Advance();
                language_ = ParseLanguageSpec();
            } else if (keyword == "STRINGTABLE") {
                ParseStringTable();
            } else {
                Fail(current_.line, "unknown keyword '" + current_.word + "'; expected STRINGTABLE or LANGUAGE");
            }
        }
        return std::move(strings_);
    }

private:
    void Advance() { current_ = lexer_.Next(); }

    bool AtWord(std::string_view upperWord) const {
        return current_.kind == Token::Kind::Word && Upper(current_.word) == upperWord;
    }

    uint32_t ExpectNumber(std::string_view what, uint32_t max) {
        const auto value = current_.kind == Token::Kind::Word ? ParseNumber(current_.word) : std::nullopt;
        if (!value || *value > max)
            Fail(current_.line, "expected " + std::string(what) + " (a number from 0 to " + std::to_string(max) +
                                    "), found " + Describe(current_));
        Advance();
        return *value;
    }

    uint32_t ExpectLanguagePart(const std::map<std::string, uint32_t>& names, std::string_view what, uint32_t max) {
        if (current_.kind == Token::Kind::Word) {
            const auto named = names.find(Upper(current_.word));
            if (named != names.end()) {
                Advance();
                return named->second;
            }
        }
        return ExpectNumber(what, max);
    }

    // LANGUAGE primary, sub
    uint16_t ParseLanguageSpec() {
        const uint32_t primary = ExpectLanguagePart(PrimaryLanguages(), "a primary language", kMaxPrimaryLanguage);
        if (current_.kind != Token::Kind::Comma)
            Fail(current_.line, "expected ',' between the primary language and the sublanguage");
        Advance();
        const uint32_t sub = ExpectLanguagePart(SubLanguages(), "a sublanguage", kMaxSubLanguage);
        return static_cast<uint16_t>(sub << 10 | primary);
    }

    // Options between STRINGTABLE and BEGIN; memory flags are accepted for old scripts and mean nothing.
    uint16_t ParseTableOptions() {
        static const std::array<std::string_view, 9> kMemoryFlags{
            "DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};
        uint16_t language = language_;
        while (current_.kind == Token::Kind::Word && !AtWord("BEGIN")) {
            const std::string word = current_.word;
            const std::string option = Upper(word);
            const int line = current_.line;
            Advance();
            if (option == "LANGUAGE") {
                language = ParseLanguageSpec();
            } else if (option == "CHARACTERISTICS" || option == "VERSION") {
                ExpectNumber(option == "VERSION" ? "a version" : "characteristics",
                             std::numeric_limits<uint32_t>::max());
            } else if (std::find(kMemoryFlags.begin(), kMemoryFlags.end(), option) == kMemoryFlags.end()) {
                Fail(line, "unknown keyword '" + word + "' in the STRINGTABLE header");
            }
        }
        return language;
    }

    void ParseStringTable() {
        const int tableLine = current_.line;
        Advance();
        const uint16_t language = ParseTableOptions();
        if (current_.kind != Token::Kind::Open && !AtWord("BEGIN"))
            Fail(current_.line, "expected BEGIN or '{' after STRINGTABLE, found " + Describe(current_));
        Advance();
        while (current_.kind != Token::Kind::Close && !AtWord("END")) {
            if (current_.kind == Token::Kind::End)
                Fail(current_.line, "STRINGTABLE from line " + std::to_string(tableLine) + " has no END");
            ParseEntry(language);
        }
        Advance();
    }

    // ID "text" or ID, "text"
    void ParseEntry(uint16_t language) {
        const int line = current_.line;
        const auto id = current_.kind == Token::Kind::Word ? ParseNumber(current_.word) : std::nullopt;
        if (!id || *id > kMaxStringId)
            Fail(line, Describe(current_) + " is not a valid string id (expected a number from 0 to 65535)");
        Advance();
        if (current_.kind == Token::Kind::Comma) Advance();
        if (current_.kind != Token::Kind::Text)
            Fail(current_.line,
                 "expected a quoted text after string id " + std::to_string(*id) + ", found " + Describe(current_));
        if (current_.text.size() > kMaxTextUnits)
            Fail(line, "the text of string id " + std::to_string(*id) + " is longer than 65535 UTF-16 units");
        Record(RcString{static_cast<uint16_t>(*id), language, std::move(current_.text), line});
        Advance();
    }

    void Record(RcString entry) {
        const auto [known, added] = firstLines_.emplace(std::pair{entry.language, entry.id}, entry.line);
        if (!added)
            Fail(entry.line, "string id " + std::to_string(entry.id) + " is already defined on line " +
                                 std::to_string(known->second));
        strings_.push_back(std::move(entry));
    }

    Lexer lexer_;
    Token current_;
    uint16_t language_ = kDefaultLanguage;
    std::vector<RcString> strings_;
    std::map<std::pair<uint16_t, uint16_t>, int> firstLines_;  // (language, id) -> line
};

std::optional<RcError> FindOverlongLine(std::string_view source) {
    int line = 1;
    for (std::size_t start = 0; start < source.size(); ++line) {
        const std::size_t end = std::min(source.find('\n', start), source.size());
        if (end - start > kMaxLineBytes)
            return RcError{line, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"};
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::variant<std::vector<RcString>, RcError> ParseRc(std::string_view source) {
    if (auto overlong = FindOverlongLine(source)) return *overlong;
    try {
        return Parser(source).ParseFile();
    } catch (const ParseFailure& failure) {
        return failure.error;
    }
}

}  // namespace qrv::rc
