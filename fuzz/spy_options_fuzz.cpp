// libFuzzer target: any bytes as spy.ini give the spy's probes, and the probes saved read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "scratch_file.h"
#include "spy/spy_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qrv::spy;
    const auto file = qrv::fuzz::ScratchFile("spy.ini");
    qrv::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const SpyOptions options = LoadOptions(file);
    QRV_FUZZ_CHECK(!SaveOptions(file, options));
    QRV_FUZZ_CHECK(LoadOptions(file).on == options.on);
    return 0;
}
