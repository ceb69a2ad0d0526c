#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qrv {

// The framework's whole-number conversion: optional leading blanks, optional sign, decimal digits or
// hex digits after "$", "0x" or "0X"; nothing may follow; 32-bit overflow fails. "$FFFFFFFF" is -1
// (hex is taken as an unsigned 32-bit pattern). Returns nullopt when the text is not such a number.
std::optional<int32_t> ParseIniInteger(std::string_view text);

// Raised when a write cannot be done. what() is "Unable to write to <path>", followed by ": " and the
// reason when one is known (the system's text, such as "No space left on device").
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::filesystem::path& file);
    IniWriteError(const std::filesystem::path& file, std::string_view reason);
};

// Raised when a section, key or value holds CR or LF (it would forge other lines); the file is left
// untouched.
class IniLineBreakError : public IniWriteError {
public:
    explicit IniLineBreakError(const std::filesystem::path& file);
};

// Raised for a key that no INI file can hold so that it reads back (see IniFile::CanStoreKey), or a NUL
// byte in a name or value; the file is left untouched.
class IniKeyError : public IniWriteError {
public:
    using IniWriteError::IniWriteError;
};

// A private-profile INI file, read and written the way users' hand-edited files expect: see the rules in
// ini_file.cpp. Names match ignoring ASCII case; texts are UTF-8 bytes.
class IniFile {
public:
    explicit IniFile(std::filesystem::path file);

    const std::filesystem::path& FileName() const { return file_; }

    // Every call reads the file as it is now: a parse of an earlier read serves again only while the file keeps
    // the very same version (see FileVersion), so a change by another program is always seen. Missing or
    // unreadable file, missing section or key -> the default. An empty value reads as empty text; long values are cut
    // to 2047 bytes, never inside a UTF-8 sequence.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;  // number != 0

    // Every write reaches the disk at once through WriteFileAtomically (platform/atomic_file.h), keeping
    // every other byte of the file; writing the value already there leaves the file untouched.
    // Names are trimmed of blanks, as reading trims them anyway; a value that reading would change (blanks
    // at either end, a pair of quotes around it) is written inside double quotes, so it reads back exactly.
    // Throws IniLineBreakError for a CR or LF in any of them, IniKeyError for a key that cannot be stored
    // or a NUL byte, IniWriteError (with the system's reason) when the write cannot be done.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);  // decimal
    void WriteBool(std::string_view section, std::string_view key, bool value);        // "1" / "0"

    // True when something other than a folder exists under the file's name.
    bool FileExists() const;
    // True when the file's folder lets this process make a new file in it.
    bool FolderWritable() const;
    // From now on reads and writes go to a copy in memory, starting empty: for a run whose settings cannot
    // be saved but must still hold.
    void HoldInMemory();

    // Whether a write can store this key so that it reads back as itself: after trimming it is not empty,
    // holds no '=', line break or NUL, and does not start with ';' (a comment) or '[' (a section).
    static bool CanStoreKey(std::string_view key);

private:
    struct Parse;
    std::shared_ptr<const Parse> CurrentParse() const;

    std::filesystem::path file_;
    std::optional<std::string> memory_;
    mutable std::shared_ptr<const Parse> lastParse_;
};

}  // namespace qrv
