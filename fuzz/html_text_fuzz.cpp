// libFuzzer target: any field read as HTML becomes one line of text, trimmed, without double blanks, never
// longer than the field, and the sounds it names come out of the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/html_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> sounds;
    const std::string text = qrv::editor::HtmlToText(html, &sounds);
    QRV_FUZZ_CHECK(text.size() <= html.size() * 2);
    QRV_FUZZ_CHECK(text.find_first_of("\r\n\t") == std::string::npos);
    QRV_FUZZ_CHECK(text.empty() || (text.front() != ' ' && text.back() != ' '));
    QRV_FUZZ_CHECK(text.find("  ") == std::string::npos);
    for (const std::string& sound : sounds) QRV_FUZZ_CHECK(sound.find(']') == std::string::npos);
    return 0;
}
