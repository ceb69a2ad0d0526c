#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace qrv {

// The state of one training entry as plug-ins are told it.
struct TrInfo {
    std::u16string baseName, basePath, word, translation, answer, clock;
    bool active = false, answerRight = false;
    int32_t position = 0, entryCount = 0, entryIndex = 0;
    int32_t correctWords = 0, incorrectWords = 0, correctLetters = 0, incorrectLetters = 0;
};

// The training options as plug-ins are told them.
struct TrOptions {
    std::u16string basePath;
    bool rememberBase = false, blockNotices = false, statistics = false, showLocked = false, finishLocked = false;
};

// Delivers broadcasts to the loaded plug-ins. With none loaded a broadcast reaches nobody; the
// observers let tests and diagnostics see what was sent, in order.
class PluginHost {
public:
    void SendMessage(int32_t code);
    void SendTrInfo(const TrInfo& info);
    void SendTrOptions(const TrOptions& options);

    std::function<void(int32_t)> onMessage;
    std::function<void(const TrInfo&)> onTrInfo;
    std::function<void(const TrOptions&)> onTrOptions;
};

}  // namespace qrv
