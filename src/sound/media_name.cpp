#include "sound/media_name.h"

#include <algorithm>
#include <array>

namespace qrv::sound {

namespace {

// NAME_MAX, less what the atomic writer adds for its temporary file (".<name>.<8 digits>.tmp").
constexpr size_t kLongestName = 255 - 14;

constexpr std::array<std::string_view, 11> kSoundExtensions = {".mp3", ".ogg", ".oga", ".opus", ".wav", ".flac",
                                                               ".m4a", ".aac", ".spx", ".webm", ".weba"};

// The length of the UTF-8 sequence starting at `at`, or 0 when it is ill-formed or a control character.
size_t PrintableSequence(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x20 || lead == 0x7F) return 0;
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    const uint32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool control = code >= 0x80 && code <= 0x9F;
    if (code < shortest || code > 0x10FFFF || surrogate || control) return 0;
    return length;
}

bool IsPrintableUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = PrintableSequence(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

bool HasSoundExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string extension(name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::find(kSoundExtensions.begin(), kSoundExtensions.end(), extension) != kSoundExtensions.end();
}

std::string_view Trimmed(std::string_view name) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return name;
}

}  // namespace

MediaName SafeMediaName(std::string_view name) {
    name = Trimmed(name);
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
        return {{}, NameRefusal::LeavesFolder};
    if (!IsPrintableUtf8(name)) return {{}, NameRefusal::NotText};
    while (!name.empty() && (name.front() == '.' || name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    if (name.empty()) return {{}, NameRefusal::Empty};
    if (!HasSoundExtension(name)) return {{}, NameRefusal::NotASound};
    if (name.size() > kLongestName) return {{}, NameRefusal::TooLong};
    return {std::string(name), NameRefusal::None};
}

bool IsSafeMediaName(std::string_view name) {
    const MediaName safe = SafeMediaName(name);
    return safe.refusal == NameRefusal::None && safe.name == name;
}

}  // namespace qrv::sound
