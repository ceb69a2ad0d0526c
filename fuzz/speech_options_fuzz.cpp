// libFuzzer target: any bytes as speech.ini give voices espeak-ng can take and a speed in its range, and
// the options saved read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "scratch_file.h"
#include "speech/speech_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qrv::speech;
    const auto file = qrv::fuzz::ScratchFile("speech.ini");
    qrv::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const SpeechOptions options = LoadSpeechOptions(file);
    QRV_FUZZ_CHECK(IsVoiceName(options.voices.latin) && IsVoiceName(options.voices.cyrillic));
    QRV_FUZZ_CHECK(options.speed >= kSlowest && options.speed <= kFastest);
    QRV_FUZZ_CHECK(!SaveSpeechOptions(file, options));
    const SpeechOptions again = LoadSpeechOptions(file);
    QRV_FUZZ_CHECK(again.voices.latin == options.voices.latin && again.voices.cyrillic == options.voices.cyrillic &&
                   again.speed == options.speed);
    return 0;
}
