/*
 * Turns values crossing the plug-in boundary into log text. QuoteBstr walks a string's UTF-16
 * units, joins valid surrogate pairs into one code point, and either escapes each point or writes
 * it as UTF-8. MessageText and CommandText pair a code with its SDK name. The Fields builders list
 * a structure's members with their text, numbers through Number and byte arrays through Bytes, as
 * decimals.
 */
#include "spy/record_text.h"

#include <cstdio>

#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv::spy {

namespace {

// Chooses the UTF-8 length by the point's size: U+00E9 is below 0x800, so it takes two bytes,
// 0xC0|0x03 and 0x80|0x29, giving C3 A9, while a joined pair such as U+1F600 takes four.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

void AppendEscaped(std::string& out, char32_t point) {
    switch (point) {
        case u'"': out += "\\\""; return;
        case u'\\': out += "\\\\"; return;
        case u'\n': out += "\\n"; return;
        case u'\r': out += "\\r"; return;
        case u'\t': out += "\\t"; return;
        case 0: out += "\\0"; return;
        default: break;
    }
    // C0 controls, DEL and the C1 range all go out as escapes, as do surrogates that arrive here
    // unpaired.
    const bool control = point < 0x20 || (point >= 0x7F && point < 0xA0);
    const bool surrogate = point >= 0xD800 && point < 0xE000;
    if (control || surrogate) {
        char code[16];
        std::snprintf(code, sizeof code, "\\u{%04X}", static_cast<unsigned>(point));
        out += code;
        return;
    }
    AppendUtf8(out, point);
}

bool IsLead(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsTrail(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

std::string Number(int64_t value) {
    return std::to_string(value);
}

std::string Bytes(const uint8_t* bytes, size_t count) {
    std::string text;
    // Writes the bytes in decimal, separated by single spaces; {0, 255} gives "0 255".
    for (size_t i = 0; i < count; ++i) text += (i ? " " : "") + Number(bytes[i]);
    return text;
}

// A null name means the switch did not recognise the code; the number always comes first.
std::string Named(int32_t code, const char* name, const char* unnamed) {
    return Number(code) + " " + (name ? name : unnamed);
}

}  // namespace

std::string QuoteBstr(const QRV_OLECHAR* text) {
    if (!text) return "null";
    // Uses the stored length rather than a search for NUL, so embedded NULs show as \0 and the
    // string is not cut short.
    const uint32_t length = SysStringLen(text);
    std::string out = "\"";
    for (uint32_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        // A lead unit counts as a pair only with a trail unit right after it. A lead at the end or
        // before anything else, and any trail unit on its own, go to AppendEscaped as single
        // units.
        if (IsLead(unit) && i + 1 < length && IsTrail(text[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++i below
            // then skips the trail unit just used.
            AppendEscaped(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendEscaped(out, unit);
        }
    }
    return out + "\"";
}

std::string MessageText(int32_t code) {
    const char* name = nullptr;
    // Only these ten codes get a name; any other value falls to the default and reads as unnamed.
    switch (code) {
        case PM_BASE_OPENED: name = "PM_BASE_OPENED"; break;
        case PM_TRAINING_STOPPED: name = "PM_TRAINING_STOPPED"; break;
        case PM_TRAINING_RESET: name = "PM_TRAINING_RESET"; break;
        case PM_OPTIONS_CHANGED: name = "PM_OPTIONS_CHANGED"; break;
        case PM_BASE_DONE: name = "PM_BASE_DONE"; break;
        case PM_ANSWER_CHECKED: name = "PM_ANSWER_CHECKED"; break;
        case PM_PLUGIN_START: name = "PM_PLUGIN_START"; break;
        case PM_PLUGIN_STOP: name = "PM_PLUGIN_STOP"; break;
        case PM_HOST_EXIT: name = "PM_HOST_EXIT"; break;
        case PM_ANSWER_ENTERED: name = "PM_ANSWER_ENTERED"; break;
        default: break;
    }
    return Named(code, name, "(no such notification)");
}

std::string CommandText(int32_t code) {
    const char* name = nullptr;
    // Seven commands are named here; every other code reads as "(no such command)".
    switch (code) {
        case HC_CLOSE: name = "HC_CLOSE"; break;
        case HC_REOPEN_BASE: name = "HC_REOPEN_BASE"; break;
        case HC_CLEAR_ANSWER: name = "HC_CLEAR_ANSWER"; break;
        case HC_PLUGINS_OFF: name = "HC_PLUGINS_OFF"; break;
        case HC_EXIT: name = "HC_EXIT"; break;
        case HC_SHOW: name = "HC_SHOW"; break;
        case HC_NEXT_ENTRY: name = "HC_NEXT_ENTRY"; break;
        default: break;
    }
    return Named(code, name, "(no such command)");
}

// The reserved byte arrays are listed too, as decimal bytes.
Fields TrInfoFields(const TTrInfo& info) {
    return {
        {"BaseName", QuoteBstr(info.BaseName)},
        {"BasePath", QuoteBstr(info.BasePath)},
        {"Word", QuoteBstr(info.Word)},
        {"Translation", QuoteBstr(info.Translation)},
        {"Active", Number(info.Active)},
        {"Reserved1", Bytes(info.Reserved1, sizeof info.Reserved1)},
        {"Answer", QuoteBstr(info.Answer)},
        {"AnswerRight", Number(info.AnswerRight)},
        {"Reserved2", Bytes(info.Reserved2, sizeof info.Reserved2)},
        {"Clock", QuoteBstr(info.Clock)},
        {"Position", Number(info.Position)},
        {"EntryCount", Number(info.EntryCount)},
        {"EntryIndex", Number(info.EntryIndex)},
        {"CorrectWords", Number(info.CorrectWords)},
        {"IncorrectWords", Number(info.IncorrectWords)},
        {"CorrectLetters", Number(info.CorrectLetters)},
        {"IncorrectLetters", Number(info.IncorrectLetters)},
    };
}

Fields TrOptionsFields(const TTrOptions& options) {
    return {
        {"BasePath", QuoteBstr(options.BasePath)},
        {"RememberBase", Number(options.RememberBase)},
        {"BlockNotices", Number(options.BlockNotices)},
        {"Statistics", Number(options.Statistics)},
        {"ShowLocked", Number(options.ShowLocked)},
        {"FinishLocked", Number(options.FinishLocked)},
        {"Reserved", Bytes(options.Reserved, sizeof options.Reserved)},
    };
}

// The reserved field is the plug-in's own and the host never reads it: left out.
Fields PlugInfoFields(const TPlugInfo& info) {
    return {
        {"Name", QuoteBstr(info.Name)},
        {"VersionMajor", Number(info.VersionMajor)},
        {"VersionMinor", Number(info.VersionMinor)},
        {"Author", QuoteBstr(info.Author)},
        {"Description", QuoteBstr(info.Description)},
        {"SdkMajor", Number(info.SdkMajor)},
        {"SdkMinor", Number(info.SdkMinor)},
    };
}

// Lists each of the five base strings, with null ones shown as null.
Fields BasesFields(const TBases& bases) {
    return {
        {"Base1", QuoteBstr(bases.Base1)}, {"Base2", QuoteBstr(bases.Base2)}, {"Base3", QuoteBstr(bases.Base3)},
        {"Base4", QuoteBstr(bases.Base4)}, {"Base5", QuoteBstr(bases.Base5)},
    };
}

Fields ServiceTextFields(const TSvcTextInfo& text) {
    return {{"Text", QuoteBstr(text.Text)}, {"Color", Number(text.Color)}, {"Style", Number(text.Style)}};
}

}  // namespace qrv::spy
