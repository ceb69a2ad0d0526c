#pragma once
#include <string>
#include <string_view>

namespace qrv::sound {

// Why a media name a deck gives cannot name a file of a sounds folder.
enum class NameRefusal {
    None,
    Empty,         // nothing but blanks and dots
    LeavesFolder,  // a path: a slash or backslash, "." or ".."
    NotText,       // not UTF-8, or holding a control character
    NotASound,     // no audio file's extension
    TooLong,       // longer than a file name may be, with room for the writer's temporary name
};

struct MediaName {
    std::string name;  // the safe name, when not refused
    NameRefusal refusal = NameRefusal::None;
};

// The name a sound is stored under in a sounds folder, made from the name a deck gives it: blanks at
// either end and leading dots (a hidden file, or one the file writer might take for its own) go; a name
// that would reach outside the folder, or could not be a plain sound file's name, is refused.
MediaName SafeMediaName(std::string_view name);

// Whether a name is one SafeMediaName gives back unchanged: only such files of a sounds folder are played.
bool IsSafeMediaName(std::string_view name);

}  // namespace qrv::sound
