#pragma once
#include <atomic>
#include <cstddef>

#include "platform/shell.h"

namespace qrv {

// Only the first line of the update file is read: a larger body is cut here rather than held in memory.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

// libcurl's runtime name. The program does not link it: it is loaded at the first request, so that it and
// the two dozen libraries it needs cost nothing at start-up.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

struct HttpTransferOptions {
    const char* library = kCurlLibrary;
    // Set from another thread, it ends the transfer within about a second; the answer is then a failure.
    const std::atomic<bool>* stop = nullptr;
};

// One HTTP GET with libcurl: no proxy, cookies on, http and https only (redirects too), and a time-out so a
// silent server cannot hang the check. A status of 400 or more fails with the status line as its text
// ("HTTP/1.1 404 Not Found"); a transfer that fails gives curl's own message; a library that cannot be
// loaded fails with a text that names it. Safe to call from any thread, one request at a time.
HttpResponse CurlHttpGet(const HttpRequest& request, const HttpTransferOptions& options = {});

}  // namespace qrv
