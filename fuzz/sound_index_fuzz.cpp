// libFuzzer target: a sounds folder's index and the media names of a deck. Any bytes read as an index without
// harm; every tie names a safe file of the folder; the index written back reads the same again. Each line taken
// as a deck's media name is refused, or made a safe name that stays as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sound/media_name.h"
#include "sound/sound_index.h"

namespace {

using namespace qrv::sound;

void CheckNames(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const MediaName made = SafeMediaName(text.substr(0, end));
        if (made.refusal == NameRefusal::None) {
            QRV_FUZZ_CHECK(IsSafeMediaName(made.name));
            QRV_FUZZ_CHECK(made.name.find('/') == std::string::npos && made.name != "." && made.name != "..");
        } else {
            QRV_FUZZ_CHECK(made.name.empty());
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SoundIndex index = ParseSoundIndex(bytes);
    for (const SoundTie& tie : index.ties) QRV_FUZZ_CHECK(IsSafeMediaName(tie.file));
    const SoundIndex again = ParseSoundIndex(SoundIndexBytes(index));
    QRV_FUZZ_CHECK(again == index);
    CheckNames(bytes);
    return 0;
}
