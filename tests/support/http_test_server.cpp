/*
 * Runs the canned HTTP server on one background thread. The thread accepts connections one at a
 * time, reads each request head, logs it and sends the next answer. Every wait polls in short
 * slices and rechecks stop_ and the deadline, so both the destructor and the lifetime end the
 * thread soon after they come. mutex_ guards requests_ and release_, and released_ wakes a held
 * reply when Release or the destructor sets its flag.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace qrv::test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 20;
// Reading a request head stops at this size even without its blank line, so an endless header
// cannot stall the server.
constexpr size_t kMaxRequestBytes = 64 * 1024;

bool TimeLeft(Clock::time_point deadline) {
    return Clock::now() < deadline;
}

// Waits a short while for the socket; false when it is not ready yet.
bool Ready(int socket, short events) {
    pollfd entry{socket, events, 0};
    // Gives up after kPollMs so callers can recheck the stop flag and the deadline between waits.
    return ::poll(&entry, 1, kPollMs) > 0;
}

}  // namespace

std::string HttpTestServer::Response(int status, const std::string& reason, const std::string& body,
                                     const std::vector<std::string>& headers) {
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const std::string& header : headers) response += header + "\r\n";
    response += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    return response + body;
}

HttpTestServer::HttpTestServer(std::vector<Answer> answers, std::chrono::milliseconds lifetime)
    : answers_(std::move(answers)) {
    // NextAnswer reads the last answer through answers_.size() - 1, so at least one answer is
    // required.
    if (answers_.empty()) throw std::invalid_argument("test server: no answers");
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed address leaves port 0, so the system picks a free port; getsockname then reports
    // which one.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The deadline is fixed here, so the lifetime counts from construction.
    thread_ = std::thread([this, deadline = Clock::now() + lifetime] { Serve(deadline); });
}

HttpTestServer::~HttpTestServer() {
    {
        const std::lock_guard lock(mutex_);
        // stop_ is set under the mutex so a held Reply cannot miss it between checking its
        // predicate and starting to wait.
        stop_ = true;
    }
    released_.notify_all();
    thread_.join();
    // Silent connections stay open until here, after the thread has joined, so their clients get
    // neither a reply nor a close before then.
    for (int connection : heldOpen_) ::close(connection);
    ::close(listener_);
}

std::vector<std::string> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::Release() {
    {
        const std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

const HttpTestServer::Answer& HttpTestServer::NextAnswer() {
    // Past the end the index clamps to the last answer: with answers {A, B}, requests get A, B, B,
    // B and so on.
    const Answer& answer = answers_.at(std::min(next_, answers_.size() - 1));
    ++next_;
    return answer;
}

void HttpTestServer::Serve(Clock::time_point deadline) {
    while (!stop_ && TimeLeft(deadline)) {
        if (!Ready(listener_, POLLIN)) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection >= 0) Reply(connection, deadline);
    }
}

void HttpTestServer::Reply(int connection, Clock::time_point deadline) {
    std::string head;
    char buffer[4096];
    const auto complete = [&head] {
        // Reading stops once the blank line ending the headers has arrived; a body is not waited
        // for.
        return head.find("\r\n\r\n") != std::string::npos || head.size() >= kMaxRequestBytes;
    };
    while (!stop_ && TimeLeft(deadline) && !complete()) {
        if (!Ready(connection, POLLIN)) continue;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        // A closed or failed connection ends reading; what arrived so far is still logged and
        // answered.
        if (got <= 0) break;
        head.append(buffer, static_cast<size_t>(got));
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
    }
    const Answer& answer = NextAnswer();
    if (answer.silent) {
        heldOpen_.push_back(connection);  // closed when the server stops
        return;
    }
    if (answer.held) {
        std::unique_lock lock(mutex_);
        // Waits for Release, the destructor or the deadline, whichever comes first; a Release made
        // before the request came lets it go at once, since release_ stays set.
        released_.wait_until(lock, deadline, [this] { return release_ || stop_; });
    }
    size_t sent = 0;
    while (!stop_ && TimeLeft(deadline) && sent < answer.bytes.size()) {
        if (!Ready(connection, POLLOUT)) continue;
        // MSG_NOSIGNAL keeps a client that hung up from raising SIGPIPE in the test process.
        const ssize_t wrote = ::send(connection, answer.bytes.data() + sent, answer.bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) break;  // the client hung up, as it does after the first 64 KiB
        sent += static_cast<size_t>(wrote);
    }
    ::close(connection);
}

}  // namespace qrv::test
