#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "support/scoped_environment.h"

namespace qrv::test {

// A WAV file of 16-bit mono samples at 8000 Hz holding `pcm` (an even number of bytes), which GStreamer
// decodes back to the same bytes.
inline std::string WaveFile(std::string_view pcm) {
    const auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
        return out;
    };
    const auto size = static_cast<uint32_t>(pcm.size());
    return "RIFF" + le(36 + size, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) +
           le(2, 2) + le(16, 2) + "data" + le(size, 4) + std::string(pcm);
}

// Distinct audio for a text: its bytes repeated over a tenth of a second.
inline std::string SamplesOf(std::string_view text) {
    std::string pcm;
    while (pcm.size() < 1600) pcm += text;
    pcm.resize(1600);
    return pcm;
}

// The test audio output: every sound the players of this process start goes into one file instead of a
// sound card, and the test waits for the audio of a sound to arrive there whole.
class SoundSink {
public:
    explicit SoundSink(std::filesystem::path file)
        : file_(std::move(file)), variable_("QRV_TEST_SOUND_SINK", file_.string()) {}

    // Whether the sink receives exactly this audio (each sound replaces the last), within a few seconds.
    bool Receives(const std::string& pcm) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Held() != pcm) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    std::string Held() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    ScopedEnvironment variable_;
};

}  // namespace qrv::test
