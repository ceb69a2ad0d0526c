#include "platform/system_shell.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/http_client.h"

extern char** environ;

namespace qrv {

bool AnyNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* entry = list; entry && !up; entry = entry->ifa_next)
        up = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

bool StartDetached(const std::filesystem::path& program) {
    // A grandchild runs the program, so it outlives us and leaves no zombie behind.
    const std::string file = program.string();
    char* const argv[] = {const_cast<char*>(file.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setsid();
        pid_t grandchild = 0;
        const int failed = posix_spawn(&grandchild, file.c_str(), nullptr, nullptr, argv, environ);
        _exit(failed ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SystemShell::SystemShell(PostToUserThread post) : post_(std::move(post)) {}

SystemShell::~SystemShell() {
    EndTransfer();
}

void SystemShell::EndTransfer() {
    stop_ = true;
    if (transfer_.joinable()) transfer_.join();
    stop_ = false;
}

bool SystemShell::StartProgram(const std::filesystem::path& program) {
    return StartDetached(program);
}

void SystemShell::Wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SystemShell::Connected() {
    return AnyNetworkInterfaceUp();
}

void SystemShell::HttpGetAsync(const HttpRequest& request, HttpCompletion done) {
    // The one before has posted its answer already: the caller waits for it before asking again.
    if (transfer_.joinable()) transfer_.join();
    transfer_ = std::thread([this, request, done = std::move(done)]() mutable {
        HttpResponse answer = CurlHttpGet(request, {.stop = &stop_});
        if (stop_) return;
        post_([done = std::move(done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
    });
}

}  // namespace qrv
