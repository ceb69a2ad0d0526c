/*
 * Builds the expected end of a death test's child for a fatal signal. It expects an exit with the
 * sanitizer's status and report when the build has the address sanitizer and the signal has a
 * report. Otherwise it expects death by the signal itself.
 */
#include "support/fatal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace qrv::test {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
constexpr int kSanitizerExitStatus = 1;

}  // namespace

FatalEnd EndOfFatalSignal(int signal, const char* sanitizerReport) {
    if (kAddressSanitizer && sanitizerReport)
        return {::testing::ExitedWithCode(kSanitizerExitStatus), std::string("AddressSanitizer: ") + sanitizerReport};
    return KilledByFatalSignal(signal);
}

FatalEnd KilledByFatalSignal(int signal) {
    return {::testing::KilledBySignal(signal), ""};
}

void UseDefaultFatalActions() {
    for (const int fatal : {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE}) ::signal(fatal, SIG_DFL);
}

}  // namespace qrv::test
