#pragma once
#include <atomic>
#include <functional>
#include <thread>

#include "platform/shell.h"

namespace qrv {

// Runs a task on the user-interface thread, later; called from another thread.
using PostToUserThread = std::function<void(std::function<void()>)>;

// The parts of the Shell that need no window system: starting programs, waiting, the network.
class SystemShell : public Shell {
public:
    // `post` hands an HTTP answer from the request's thread to the user-interface thread.
    explicit SystemShell(PostToUserThread post);
    ~SystemShell() override;
    SystemShell(const SystemShell&) = delete;
    SystemShell& operator=(const SystemShell&) = delete;

    bool StartProgram(const std::filesystem::path& program) override;
    void Wait(int ms) override;
    bool Connected() override;
    // The request runs on a thread of its own, so the window goes on handling events meanwhile.
    void HttpGetAsync(const HttpRequest& request, HttpCompletion done) override;

protected:
    // Ends a request in flight (its answer is dropped) and waits for its thread. A subclass whose `post`
    // uses its own members calls this first in its destructor.
    void EndTransfer();

private:
    PostToUserThread post_;
    std::atomic<bool> stop_{false};
    std::thread transfer_;
};

// True when a network interface other than loopback is up.
bool AnyNetworkInterfaceUp();

// Starts a program file directly (no shell), detached from this process.
bool StartDetached(const std::filesystem::path& program);

}  // namespace qrv
