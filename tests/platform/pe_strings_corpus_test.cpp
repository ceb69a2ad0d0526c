#include "platform/pe_strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace qrv {
namespace {

// The fuzzer's seeds, valid and broken packs alike, must each load or be refused without harm.
TEST(PeStringsCorpusTest, EverySeedIsReadSafely) {
    const std::filesystem::path corpus = QRV_SOURCE_DIR "/fuzz/corpus/pe_strings";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream stream(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        if (const auto table = StringTable::FromBytes(bytes))
            for (uint32_t id = 0; id < 2048; ++id) table->Load(id);
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace qrv
