#include "speech/speaker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "kit/text_conversion.h"
#include "speech/program_search.h"

extern char** environ;

namespace qrv::speech {

namespace {

constexpr size_t kLongestText = 1000;  // UTF-16 units; a base line can be far longer than anything said

std::u16string_view CutText(std::u16string_view text) {
    if (text.size() <= kLongestText) return text;
    const bool splitsPair = text[kLongestText - 1] >= 0xD800 && text[kLongestText - 1] <= 0xDBFF;
    return text.substr(0, splitsPair ? kLongestText - 1 : kLongestText);
}

// What the child starts with: /dev/null for its standard files, nothing else of ours open, its own
// process group, no blocked signals and the usual meaning of the ones the program ignores.
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions_, 1, 2);
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        posix_spawnattr_init(&attributes_);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawnattr_setpgroup(&attributes_, 0);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t usual;
        sigemptyset(&usual);
        for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD}) sigaddset(&usual, signal);
        posix_spawnattr_setsigdefault(&attributes_, &usual);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

// One started espeak-ng, shared by the speaker (which may stop it) and the thread that reaps it.
class Speaker::Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}

    // Waits for the end without reaping, so that Signal never reaches a process ID that was given again,
    // then reaps under the lock.
    void AwaitEnd() {
        siginfo_t info{};
        int ended;
        do {
            ended = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
        } while (ended == -1 && errno == EINTR);
        std::lock_guard lock(mutex_);
        if (ended == 0) waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }

    void Signal(int signal) {
        std::lock_guard lock(mutex_);
        if (!reaped_) kill(-pid_, signal);
    }

private:
    const pid_t pid_;
    std::mutex mutex_;
    bool reaped_ = false;
};

std::vector<std::string> SpeechArguments(std::string_view program, std::string_view voice, int speed,
                                         std::u16string_view text) {
    return {std::string(program),  "-v", std::string(voice),      "-s",
            std::to_string(speed), "--", kit::Utf8(CutText(text))};
}

Speaker::Speaker(std::string program) : program_(std::move(program)) {}

Speaker::~Speaker() {
    Stop();
}

std::optional<std::filesystem::path> Speaker::Program() const {
    return FindProgram(program_, ProcessSearchPath());
}

Speaker::Outcome Speaker::Say(std::string_view voice, int speed, std::u16string_view text) {
    Stop();
    const auto program = Program();
    if (!program) return {Result::NotFound, {}};
    std::vector<std::string> arguments = SpeechArguments(program_, voice, speed, text);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const SpawnSettings settings;
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, program->c_str(), settings.Actions(), settings.Attributes(), argv.data(), environ);
    if (error != 0) return {error == ENOENT ? Result::NotFound : Result::Failed, std::strerror(error)};

    auto child = std::make_shared<Child>(pid);
    try {
        std::thread([child] { child->AwaitEnd(); }).detach();
    } catch (const std::system_error& failure) {
        // Nobody would reap it: it goes at once.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return {Result::Failed, failure.what()};
    }
    speaking_ = std::move(child);
    return {};
}

void Speaker::Stop() {
    if (!speaking_) return;
    speaking_->Signal(SIGKILL);
    speaking_.reset();
}

}  // namespace qrv::speech
