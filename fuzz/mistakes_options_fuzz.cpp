// libFuzzer target: any bytes as mistakes.ini give the drill's options, and the options saved read back
// the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "mistakes/mistakes_options.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qrv::mistakes;
    const auto file = qrv::fuzz::ScratchFile("mistakes.ini");
    qrv::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const MistakesOptions options = LoadOptions(file);
    QRV_FUZZ_CHECK(!SaveOptions(file, options));
    const MistakesOptions again = LoadOptions(file);
    QRV_FUZZ_CHECK(again.onEarlyFinish == options.onEarlyFinish && again.openAtOnce == options.openAtOnce);
    return 0;
}
