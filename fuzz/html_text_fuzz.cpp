// libFuzzer target: any text read as HTML never crashes and gives one line: no line break, no blank at
// either end, no two blanks together.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/html_text.h"
#include "fuzz_check.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string html = qrv::FromStore(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u16string text = qrv::editor::HtmlToText(html);
    QRV_FUZZ_CHECK(text.size() <= html.size() * 2);
    QRV_FUZZ_CHECK(text.find_first_of(u"\r\n\t") == std::u16string::npos);
    QRV_FUZZ_CHECK(text.empty() || (text.front() != u' ' && text.back() != u' '));
    QRV_FUZZ_CHECK(text.find(u"  ") == std::u16string::npos);
    return 0;
}
