/*
 * Performs one HTTP GET through libcurl, opened with dlopen at first use, and stores its entry
 * points in a table cached per library name. CurlHttpGet makes an easy handle and a header list,
 * which are both freed through that table. It points three callbacks at a shared Transfer record
 * and then performs the request. The body callback caps the body at kMaxBodyBytes, the header
 * callback keeps the last status line, and the progress callback polls the stop flag. The outcome
 * is then sorted into a curl failure, an HTTP error status or success.
 */
#include "platform/http_client.h"

#include <curl/curl.h>  // declarations only: nothing of libcurl is linked
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qrv {

namespace {

// A chain of more redirects than this fails the transfer.
constexpr long kMaxRedirects = 5;
constexpr long kMinHttpError = 400;

// The few entry points of libcurl that a GET needs, found in the library loaded at run time.
struct CurlApi {
    // decltype gives each pointer the exact signature from the header, so calls through the table
    // are checked like direct calls.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

bool FindAll(void* library, CurlApi& api) {
    // The chain stops at the first missing symbol, and OpenCurl then unloads the library, so a
    // partly filled table is never used.
    return Find(library, "curl_global_init", api.global_init) && Find(library, "curl_easy_init", api.easy_init) &&
           Find(library, "curl_easy_setopt", api.easy_setopt) && Find(library, "curl_easy_perform", api.easy_perform) &&
           Find(library, "curl_easy_getinfo", api.easy_getinfo) &&
           Find(library, "curl_easy_cleanup", api.easy_cleanup) &&
           Find(library, "curl_easy_strerror", api.easy_strerror) &&
           Find(library, "curl_slist_append", api.slist_append) &&
           Find(library, "curl_slist_free_all", api.slist_free_all);
}

std::optional<CurlApi> OpenCurl(const std::string& name) {
    // RTLD_NOW resolves every symbol here, so a missing dependency fails at load rather than in
    // the middle of a request.
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    CurlApi api;
    // Global initialisation must come before any easy handle. Because it runs under LoadCurl's
    // mutex, it runs once for each library loaded.
    if (!FindAll(library, api) || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        ::dlclose(library);
        return std::nullopt;
    }
    return api;  // never closed: libcurl and its TLS library keep global state to the end of the process
}

// Loaded once per name; a failure is not kept, so a library installed meanwhile is found by the next check.
const CurlApi* LoadCurl(const char* name) {
    static std::mutex mutex;
    static std::map<std::string, CurlApi> loaded;
    const std::lock_guard lock(mutex);
    // The pointer stays valid: std::map never moves its elements, and none is ever erased.
    if (const auto found = loaded.find(name); found != loaded.end()) return &found->second;
    const std::optional<CurlApi> api = OpenCurl(name);
    return api ? &loaded.emplace(name, *api).first->second : nullptr;
}

struct Transfer {
    std::string body;
    bool cut = false;        // the body reached kMaxBodyBytes and the rest was refused
    std::string statusLine;  // of the last response, as the server wrote it
    const std::atomic<bool>* stop = nullptr;
};

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The body never grows past kMaxBodyBytes, so room cannot go below zero. Example: with 65,000
    // bytes held and a chunk of 1,000 bytes, room is 536, so 536 bytes are kept, cut is set and 0
    // is returned.
    const size_t room = kMaxBodyBytes - transfer.body.size();
    transfer.body.append(data, std::min(bytes, room));
    if (bytes <= room) return bytes;
    transfer.cut = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR, which is then taken as success
}

size_t KeepStatusLine(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // curl passes one header line per call. Each response in a redirect chain starts with an
    // "HTTP/" line, so the final response's line is the one kept.
    std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        transfer.statusLine = line;
    }
    return bytes;
}

// Non-zero ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int KeepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    // With no stop flag set, this callback never aborts the transfer.
    return transfer.stop && transfer.stop->load() ? 1 : 0;
}

struct EasyDeleter {
    const CurlApi* api;
    void operator()(CURL* curl) const { api->easy_cleanup(curl); }
};
struct ListDeleter {
    const CurlApi* api;
    void operator()(curl_slist* list) const { api->slist_free_all(list); }
};

curl_slist* HeaderList(const CurlApi& api, const std::vector<std::string>& headers) {
    curl_slist* list = nullptr;
    for (const std::string& header : headers) {
        curl_slist* longer = api.slist_append(list, header.c_str());
        if (!longer) break;  // out of memory: the request goes out with the headers so far
        list = longer;
    }
    return list;
}

void SetOptions(const CurlApi& api, CURL* curl, const HttpRequest& request, curl_slist* headers, Transfer& transfer,
                char* errorBuffer) {
    const auto set = api.easy_setopt;
    // Values of zero or below become 1, because curl treats 0 as no time limit. The same limit
    // bounds both the connection phase and the whole transfer.
    const long timeout = std::max(1, request.timeoutSeconds);
    set(curl, CURLOPT_URL, request.url.c_str());
    set(curl, CURLOPT_HTTPGET, 1L);
    set(curl, CURLOPT_NOSIGNAL, 1L);
    set(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(curl, CURLOPT_FOLLOWLOCATION, 1L);
    set(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    set(curl, CURLOPT_PROXY, "");
    set(curl, CURLOPT_NOPROXY, "*");
    set(curl, CURLOPT_COOKIEFILE, "");
    set(curl, CURLOPT_TIMEOUT, timeout);
    set(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    if (!request.userAgent.empty()) set(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    set(curl, CURLOPT_HTTPHEADER, headers);
    set(curl, CURLOPT_WRITEFUNCTION, KeepBody);
    set(curl, CURLOPT_WRITEDATA, &transfer);
    set(curl, CURLOPT_HEADERFUNCTION, KeepStatusLine);
    set(curl, CURLOPT_HEADERDATA, &transfer);
    set(curl, CURLOPT_NOPROGRESS, 0L);
    set(curl, CURLOPT_XFERINFOFUNCTION, KeepGoing);
    set(curl, CURLOPT_XFERINFODATA, &transfer);
}

std::string CurlMessage(const CurlApi& api, CURLcode code, const char* errorBuffer) {
    // The buffer was zeroed before the transfer, so a non-empty first byte means curl wrote a more
    // specific message than the generic text for the code.
    return errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(api.easy_strerror(code));
}

}  // namespace

HttpResponse CurlHttpGet(const HttpRequest& request, const HttpTransferOptions& options) {
    const CurlApi* api = LoadCurl(options.library);
    if (!api) return {false, "", std::string("Cannot start an HTTP request: ") + options.library + " cannot be loaded"};
    const std::unique_ptr<CURL, EasyDeleter> curl(api->easy_init(), EasyDeleter{api});
    // A null handle from easy_init means curl could not create a session.
    if (!curl) return {false, "", "Cannot start an HTTP request"};

    const std::unique_ptr<curl_slist, ListDeleter> headers(HeaderList(*api, request.headers), ListDeleter{api});
    Transfer transfer;
    transfer.stop = options.stop;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SetOptions(*api, curl.get(), request, headers.get(), transfer, errorBuffer);
    const CURLcode code = api->easy_perform(curl.get());
    // The write error that KeepBody causes at the cap counts as success, so a body that is too
    // long gives back its first kMaxBodyBytes.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.cut))
        return {false, "", CurlMessage(*api, code, errorBuffer)};

    long status = 0;
    api->easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Example: a 503 answer whose status line was "HTTP/2 503" fails with that line as its text,
    // and "HTTP status 503" is used only when no line was kept.
    if (status >= kMinHttpError)
        return {false, "", transfer.statusLine.empty() ? "HTTP status " + std::to_string(status) : transfer.statusLine};
    return {true, std::move(transfer.body), ""};
}

}  // namespace qrv
