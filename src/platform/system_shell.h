#pragma once
#include "platform/shell.h"

namespace qrv {

// The parts of the Shell that need no window system: starting programs, waiting, the network.
class SystemShell : public Shell {
public:
    bool StartProgram(const std::filesystem::path& program) override;
    void Wait(int ms) override;
    bool Connected() override;
    HttpResponse HttpGet(const HttpRequest& request) override;
};

// True when a network interface other than loopback is up.
bool AnyNetworkInterfaceUp();

// Starts a program file directly (no shell), detached from this process.
bool StartDetached(const std::filesystem::path& program);

}  // namespace qrv
