#include "web/update_check.h"

#include <algorithm>

#include "platform/text.h"

namespace qrv {

HttpRequest UpdateRequest(std::string address) {
    HttpRequest request;
    request.url = std::move(address);
    request.headers = {"Accept: text/html, */*"};
    request.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    return request;
}

std::string VersionFromUpdateFile(std::string_view body) {
    constexpr size_t kSkipped = 8;
    const std::u16string text = FromStore(body);
    const size_t lineFeed = text.find(u'\n');
    if (lineFeed == std::u16string::npos || lineFeed <= kSkipped) return {};
    return ToStore(std::u16string_view(text).substr(kSkipped, lineFeed - kSkipped));
}

bool IsNewerThanThisBuild(std::string_view version) {
    const auto byte = [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); };
    return std::lexicographical_compare(kBuildNumber.begin(), kBuildNumber.end(), version.begin(), version.end(), byte);
}

}  // namespace qrv
