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

bool SystemShell::StartProgram(const std::filesystem::path& program) {
    return StartDetached(program);
}

void SystemShell::Wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SystemShell::Connected() {
    return AnyNetworkInterfaceUp();
}

HttpResponse SystemShell::HttpGet(const HttpRequest& request) {
    return CurlHttpGet(request);
}

}  // namespace qrv
