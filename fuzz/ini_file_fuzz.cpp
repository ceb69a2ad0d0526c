// libFuzzer target: the INI reader and writer. The input is "section NUL key NUL value NUL file". Writing the
// key into the file either is refused and leaves the file as it was, or the key then reads back as the value
// and every other key keeps its value; writing the same value again changes nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/ini_file.h"
#include "scratch_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMissing = "\x01missing";

std::string_view NextPart(std::string_view& input) {
    const size_t nul = input.find('\0');
    const std::string_view part = input.substr(0, nul);
    input.remove_prefix(nul == std::string_view::npos ? input.size() : nul + 1);
    return part;
}

const fs::path& FileName() {
    static const fs::path file = qrv::fuzz::ScratchFile("fuzz.ini");
    return file;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a), b = Trim(b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Every read parses the whole file, so a run looks at no more than this many keys, spread over the file.
constexpr size_t kMostProbes = 64;

// Names that may be keys of the file, found roughly: the reader decides what they hold.
std::vector<std::pair<std::string, std::string>> Probes(std::string_view bytes) {
    std::vector<std::pair<std::string, std::string>> probes;
    std::string section;
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        const std::string_view line = Trim(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        const size_t close = line.rfind(']');
        if (line.starts_with('[') && close != std::string_view::npos) {
            section = std::string(line.substr(1, close - 1));
        } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            probes.emplace_back(section, std::string(line.substr(0, equals)));
        }
    }
    if (probes.size() <= kMostProbes) return probes;
    std::vector<std::pair<std::string, std::string>> spread;
    for (size_t i = 0; i < kMostProbes; ++i) spread.push_back(probes[i * probes.size() / kMostProbes]);
    return spread;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view section = NextPart(input);
    const std::string_view key = NextPart(input);
    const std::string_view value = NextPart(input);
    const std::string_view before = input;
    qrv::fuzz::WriteBytes(FileName(), before);

    qrv::IniFile ini(FileName());
    const auto probes = Probes(before);
    std::vector<std::string> old;
    for (const auto& [probeSection, probeKey] : probes) old.push_back(ini.ReadString(probeSection, probeKey, kMissing));

    try {
        ini.WriteString(section, key, value);
    } catch (const qrv::IniWriteError&) {
        // Only what cannot be stored is refused here; the file stays as it was.
        QRV_FUZZ_CHECK(!qrv::IniFile::CanStoreKey(key) ||
                       section.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos ||
                       value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos);
        QRV_FUZZ_CHECK(qrv::fuzz::ReadBytes(FileName()) == before);
        return 0;
    }
    QRV_FUZZ_CHECK(qrv::IniFile::CanStoreKey(key));
    if (value.size() <= 2047) QRV_FUZZ_CHECK(ini.ReadString(section, key, kMissing) == value);
    for (size_t i = 0; i < probes.size(); ++i) {
        if (SameName(probes[i].first, section) && SameName(probes[i].second, key)) continue;
        QRV_FUZZ_CHECK(ini.ReadString(probes[i].first, probes[i].second, kMissing) == old[i]);
    }
    const std::string written = qrv::fuzz::ReadBytes(FileName());
    ini.WriteString(section, key, value);
    QRV_FUZZ_CHECK(qrv::fuzz::ReadBytes(FileName()) == written);
    return 0;
}
