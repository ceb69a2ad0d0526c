#pragma once
#include <cstddef>

#include "platform/shell.h"

namespace qrv {

// Only the first line of the update file is read: a larger body is cut here rather than held in memory.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

// One HTTP GET with libcurl: no proxy, cookies on, http and https only (redirects too), and a time-out so a
// silent server cannot freeze the window. A status of 400 or more fails with the status line as its text
// ("HTTP/1.1 404 Not Found"); a transfer that fails gives curl's own message.
HttpResponse CurlHttpGet(const HttpRequest& request);

}  // namespace qrv
