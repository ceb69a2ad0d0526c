#include "web/http_client.h"

namespace qrv {

HttpResponse CurlHttpGet(const HttpRequest&) {
    return {false, "", "Not available yet"};
}

}  // namespace qrv
