#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qrv {

namespace {

constexpr long kMaxRedirects = 5;
constexpr long kMinHttpError = 400;

struct Transfer {
    std::string body;
    bool cut = false;        // the body reached kMaxBodyBytes and the rest was refused
    std::string statusLine;  // of the last response, as the server wrote it
};

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const size_t room = kMaxBodyBytes - transfer.body.size();
    transfer.body.append(data, std::min(bytes, room));
    if (bytes <= room) return bytes;
    transfer.cut = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR, which is then taken as success
}

size_t KeepStatusLine(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        transfer.statusLine = line;
    }
    return bytes;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

curl_slist* HeaderList(const std::vector<std::string>& headers) {
    curl_slist* list = nullptr;
    for (const std::string& header : headers) {
        curl_slist* longer = curl_slist_append(list, header.c_str());
        if (!longer) break;  // out of memory: the request goes out with the headers so far
        list = longer;
    }
    return list;
}

void SetOptions(CURL* curl, const HttpRequest& request, curl_slist* headers, Transfer& transfer, char* errorBuffer) {
    const long timeout = std::max(1, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    if (!request.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepStatusLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
}

std::string CurlMessage(CURLcode code, const char* errorBuffer) {
    return errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
}

}  // namespace

HttpResponse CurlHttpGet(const HttpRequest& request) {
    InitialiseCurlOnce();
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return {false, "", "Cannot start an HTTP request"};

    const std::unique_ptr<curl_slist, ListDeleter> headers(HeaderList(request.headers));
    Transfer transfer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SetOptions(curl.get(), request, headers.get(), transfer, errorBuffer);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.cut))
        return {false, "", CurlMessage(code, errorBuffer)};

    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= kMinHttpError)
        return {false, "", transfer.statusLine.empty() ? "HTTP status " + std::to_string(status) : transfer.statusLine};
    return {true, std::move(transfer.body), ""};
}

}  // namespace qrv
