#include "sound/media_name.h"

#include <gtest/gtest.h>

#include "sound/sound_limits.h"
#include "sound/sounds_folder.h"

namespace qrv::sound {
namespace {

struct NameCase {
    std::string given;
    std::string safe;  // empty: refused
    NameRefusal refusal = NameRefusal::None;
};

TEST(MediaName, ANameIsKeptMadePlainOrRefusedWithItsReason) {
    const std::string longest = std::string(237, 'a') + ".mp3";
    const NameCase cases[] = {
        {"cat.mp3", "cat.mp3"},
        {"  Кошка.MP3\t", "Кошка.MP3"},
        {"猫 (1).ogg", "猫 (1).ogg"},
        {".hidden.wav", "hidden.wav"},  // no hidden file, nothing the file writer could take for its own
        {"...  x.opus", "x.opus"},
        {".. . x.mp3", "x.mp3"},  // no dot left in front after the blanks go
        {longest, longest},
        {"../evil.mp3", "", NameRefusal::LeavesFolder},
        {"/etc/evil.mp3", "", NameRefusal::LeavesFolder},
        {"sub/cat.mp3", "", NameRefusal::LeavesFolder},
        {"..\\..\\evil.mp3", "", NameRefusal::LeavesFolder},
        {"..", "", NameRefusal::LeavesFolder},
        {" . ", "", NameRefusal::LeavesFolder},
        {"cat\n.mp3", "", NameRefusal::NotText},
        {std::string("cat\0.mp3", 8), "", NameRefusal::NotText},
        {"\xff\xfe.mp3", "", NameRefusal::NotText},
        {"\xc0\xaf.mp3", "", NameRefusal::NotText},      // an overlong "/"
        {"\xed\xa0\x80.mp3", "", NameRefusal::NotText},  // a surrogate
        {"\xc2\x85.mp3", "", NameRefusal::NotText},      // a C1 control (next line)
        {"caf\xc3", "", NameRefusal::NotText},           // cut inside a letter
        {"", "", NameRefusal::Empty},
        {"  ", "", NameRefusal::Empty},
        {"...", "", NameRefusal::Empty},
        {"sounds.tsv", "", NameRefusal::NotASound},  // so no sound can take the index's place
        {"cat.mp3.exe", "", NameRefusal::NotASound},
        {"mp3", "", NameRefusal::NotASound},
        {".mp3", "", NameRefusal::NotASound},
        {"a" + longest, "", NameRefusal::TooLong},
    };
    for (const NameCase& c : cases) {
        const MediaName made = SafeMediaName(c.given);
        EXPECT_EQ(made.name, c.safe) << c.given;
        EXPECT_EQ(made.refusal, c.refusal) << c.given;
        EXPECT_EQ(IsSafeMediaName(c.given), c.refusal == NameRefusal::None && c.safe == c.given) << c.given;
    }
}

TEST(SoundsFolder, LiesBesideTheBaseNamedAfterIt) {
    EXPECT_EQ(SoundsFolder("/home/u/Bases/French.qrv"), "/home/u/Bases/French - sounds");
    EXPECT_EQ(SoundsFolder("Bases/English - Food 2.qrv"), "Bases/English - Food 2 - sounds");
    EXPECT_EQ(SoundsFolder("words.list"), "words.list - sounds");
}

TEST(SoundBudget, RefusesAFileOrADeckPastItsLimitAndCountsNothingRefused) {
    SoundBudget budget(100, 250);
    EXPECT_EQ(budget.Take(100), SoundBudget::Verdict::Taken);
    EXPECT_EQ(budget.Take(101), SoundBudget::Verdict::FileTooLarge);
    EXPECT_EQ(budget.Take(100), SoundBudget::Verdict::Taken);
    EXPECT_EQ(budget.Take(51), SoundBudget::Verdict::DeckFull);
    EXPECT_EQ(budget.Used(), 200u);
    EXPECT_EQ(budget.Take(50), SoundBudget::Verdict::Taken);  // a smaller one still fits
    EXPECT_EQ(budget.Take(1), SoundBudget::Verdict::DeckFull);
    EXPECT_EQ(budget.Take(UINT64_MAX), SoundBudget::Verdict::FileTooLarge);

    SoundBudget deck;  // a stated size near the largest number cannot wrap the sum round
    EXPECT_EQ(deck.Take(kLargestSound), SoundBudget::Verdict::Taken);
    EXPECT_EQ(deck.Take(UINT64_MAX - 1), SoundBudget::Verdict::FileTooLarge);
}

}  // namespace
}  // namespace qrv::sound
