#pragma once
#include "platform/shell.h"

namespace qrv {

// One HTTP GET with libcurl: no proxy, cookies on, a time-out so a silent server cannot freeze the window.
HttpResponse CurlHttpGet(const HttpRequest& request);

}  // namespace qrv
