#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program_files.h"

namespace qrv {

// What a record says: the library's path inside the program folder ("Plugins/x.so"), the plug-in's name as
// last known (empty before it told it), and whether the library was being loaded.
struct CrashedLibrary {
    std::string library;
    std::u16string name;
    bool whileLoading = false;

    bool operator==(const CrashedLibrary&) const = default;
};

// The record's text. The library's path holds no line break; a name loses its control characters and is
// cut to kCrashRecordNameLength characters.
std::string FormatCrashRecord(const CrashedLibrary& crashed);
inline constexpr size_t kCrashRecordNameLength = 200;

// nullopt for any text that FormatCrashRecord does not write.
std::optional<CrashedLibrary> ParseCrashRecord(std::string_view text);

// Reads the record file, then removes it whatever it held; nullopt when it is missing or not a record.
std::optional<CrashedLibrary> TakeCrashRecordFile(const std::filesystem::path& file);

// One library's record, formatted whenever what it says changes, so that a signal handler has only to open,
// write and close. A guarded call points at it: it must not move while the library is loaded.
class CrashRecord {
public:
    CrashRecord(const std::filesystem::path& file, std::string library, bool whileLoading);
    CrashRecord(const CrashRecord&) = delete;
    CrashRecord& operator=(const CrashRecord&) = delete;

    void SetName(std::u16string_view name);
    void SetWhileLoading(bool whileLoading);
    // Async-signal-safe: allocates nothing and calls open, write and close only.
    void Write() const noexcept;

private:
    const std::string file_;
    CrashedLibrary fields_;
    std::string text_;
};

}  // namespace qrv
