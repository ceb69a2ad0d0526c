#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text.h"
#include "training/base_file.h"

namespace qrv {
namespace {

std::vector<std::filesystem::path> SampleBases() {
    std::vector<std::filesystem::path> bases;
    for (const auto& item : std::filesystem::directory_iterator(QRV_SOURCE_DIR "/bases")) {
        if (item.is_regular_file() && item.path().extension() == ".qrv") bases.push_back(item.path());
    }
    std::sort(bases.begin(), bases.end());
    return bases;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every LF follows a CR and no CR stands alone.
bool HasOnlyCrLfLineEnds(const std::string& data) {
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')) return false;
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) return false;
    }
    return true;
}

TEST(SampleBasesTest, ThereAreAtLeastThree) {
    EXPECT_GE(SampleBases().size(), 3u);
}

TEST(SampleBasesTest, EveryBaseReadsCompleteEntries) {
    for (const std::filesystem::path& path : SampleBases()) {
        SCOPED_TRACE(path.filename().string());
        const std::string data = ReadWholeFile(path);
        EXPECT_TRUE(HasOnlyCrLfLineEnds(data));

        BaseLists lists;
        const BaseReadResult result = ReadBaseEntries(data, lists);
        EXPECT_GE(result.entriesRead, 20);
        EXPECT_LE(result.entriesRead, 60);
        EXPECT_FALSE(result.leftOut);
        EXPECT_EQ(CountBaseLines(data), 3 * result.entriesRead);
        for (int slot = 1; slot <= result.entriesRead; ++slot) {
            SCOPED_TRACE("entry " + std::to_string(slot));
            EXPECT_FALSE(lists.Word(slot).empty());
            EXPECT_FALSE(lists.Translation(slot).empty());
            const std::u16string& transcription = lists.Transcription(slot);
            ASSERT_GE(transcription.size(), 3u);
            EXPECT_EQ(transcription.front(), u'[');
            EXPECT_EQ(transcription.back(), u']');
        }
    }
}

}  // namespace
}  // namespace qrv
