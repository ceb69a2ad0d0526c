#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qrv::test {

// A tiny HTTP/1.1 server on 127.0.0.1 with a port of the system's choosing, answering one request per
// connection from canned answers, in order (the last one repeats). It stops by itself after its lifetime,
// so a test that fails half-way never leaves it running.
class HttpTestServer {
public:
    struct Answer {
        std::string bytes;    // the whole response as sent
        bool silent = false;  // read the request, then never answer
        bool held = false;    // read the request, then answer once the test calls Release()
    };

    // A complete response with Content-Length and "Connection: close".
    static std::string Response(int status, const std::string& reason, const std::string& body,
                                const std::vector<std::string>& headers = {});
    static Answer Ok(const std::string& body) { return {Response(200, "OK", body)}; }
    static Answer Silent() { return {"", true}; }
    static Answer Held(const std::string& body) { return {Response(200, "OK", body), false, true}; }

    explicit HttpTestServer(std::vector<Answer> answers, std::chrono::milliseconds lifetime = std::chrono::seconds(20));
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "http://" + Host() + path; }

    // The request heads received so far (request line and headers).
    std::vector<std::string> Requests() const;
    // Lets held answers go out.
    void Release();

private:
    void Serve(std::chrono::steady_clock::time_point deadline);
    void Reply(int connection, std::chrono::steady_clock::time_point deadline);
    const Answer& NextAnswer();

    std::vector<Answer> answers_;
    size_t next_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<std::string> requests_;
    std::vector<int> heldOpen_;
    std::thread thread_;
};

}  // namespace qrv::test
