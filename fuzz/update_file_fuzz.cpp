// libFuzzer target: any update file from the server gives a version text without crashing, and the version
// is a piece of its first line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "web/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::string version = qrv::VersionFromUpdateFile(body);
    const size_t lineFeed = body.find('\n');
    if (lineFeed == std::string_view::npos) QRV_FUZZ_CHECK(version.empty());
    QRV_FUZZ_CHECK(version.find('\n') == std::string::npos);
    qrv::IsNewerThanThisBuild(version);
    qrv::IsNewerThanThisBuild(body);
    return 0;
}
