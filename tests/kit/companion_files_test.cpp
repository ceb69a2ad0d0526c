/*
 * Tests the ledger that records each companion file (a due or mistakes base made from a base) with
 * its base and a hash of what was written, and the CompanionFiles object that consults it. A
 * companion is written, removed or traced to its base only while the ledger names it and its bytes
 * still match the recorded hash; anything else at that path comes back as NotOurs and is left
 * untouched. NamedOrigin derives a base from a companion's name alone, without the ledger.
 */
#include "kit/companion_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "kit/companion_base.h"
#include "support/program_folder.h"

namespace qrv::kit {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode so CRLF breaks survive; a path that cannot be opened gives
// an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CompanionLedger, ReadsBackWhatItWroteAndLeavesOutLinesItCannotRead) {
    const Ledger ledger = {
        {"/b/pets - due.qrv", "/b/pets.qrv", {ContentsOf("cat"), ContentsOf("dog")}},
        {"/b/a\tb\\c\nd - mistakes.qrv", "/b/a\tb\\c\nd.qrv", {ContentsOf("")}},
    };
    const std::string text = FormatLedger(ledger);
    EXPECT_EQ(ParseLedger(text), ledger);
    // Each appended line is damaged in one way (too few fields, a malformed hash, an unknown
    // escape, an empty base), and each is dropped while the valid records still parse.
    const std::string damaged = text + "/b/x.qrv\t/b/y.qrv\n" + "/b/x.qrv\t/b/y.qrv\t12:00zz\n" +
                                "\\q\t/b/y.qrv\t3:0000000000000000\n" + "/b/x.qrv\t\t3:0000000000000000\n";
    EXPECT_EQ(ParseLedger(damaged), ledger);
    // The hash depends on byte order, not just on which bytes occur.
    EXPECT_NE(ContentsOf("ab"), ContentsOf("ba"));
}

// Every test gets a fresh program folder holding pets.qrv, the path its due companion would take,
// and a ledger path with no file yet.
struct Companions : ::testing::Test {
    test::ProgramFolder folder;
    fs::path base = folder.WriteBase("pets.qrv", "cat\r\n\r\nкот\r\n");
    fs::path due = CompanionBase(base, kDueSuffix);
    fs::path ledgerFile = folder.path / "companions.tsv";
    CompanionFiles companions{ledgerFile};
};

TEST_F(Companions, ItsOwnFileIsReplacedRemovedAndTracedBackToItsBase) {
    // Removing a companion that is not there counts as done.
    EXPECT_EQ(companions.Remove(due).kind, CompanionOutcome::Kind::Done);  // none there
    EXPECT_EQ(companions.Write(due, base, "one").kind, CompanionOutcome::Kind::Done);
    EXPECT_EQ(Bytes(due), "one");
    EXPECT_EQ(companions.OriginOf(due), base);
    EXPECT_EQ(companions.Root(due), base);
    EXPECT_EQ(companions.Root(base), base);
    EXPECT_EQ(companions.OriginOf(base), std::nullopt);
    EXPECT_EQ(companions.Write(due, base, "two").kind, CompanionOutcome::Kind::Done);
    EXPECT_EQ(Bytes(due), "two");
    // Writing again replaces the record rather than adding a second one for the same companion.
    EXPECT_EQ(ParseLedger(Bytes(ledgerFile)), (Ledger{{due.string(), base.string(), {ContentsOf("two")}}}));
    EXPECT_EQ(companions.Remove(due).kind, CompanionOutcome::Kind::Done);
    EXPECT_FALSE(fs::exists(due));
    EXPECT_EQ(ParseLedger(Bytes(ledgerFile)), Ledger{});
}

// Whatever holds the name and is not a file the plug-ins wrote stays as it is, and is no companion.
TEST_F(Companions, WhatIsNotTheirsIsNeverWrittenRemovedOrTracedBack) {
    const fs::path elsewhere = folder.WriteFile("elsewhere/passwd", "root:x:0:0\n");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a learner's file", [&] { folder.WriteBase("pets - due.qrv", "mine\r\n\r\nмоё\r\n"); }},
        {"a link to another file", [&] { fs::create_symlink(elsewhere, due); }},
        {"a link to nowhere", [&] { fs::create_symlink(folder.path / "nowhere", due); }},
        {"a folder", [&] { fs::create_directory(due); }},
        {"its own file, changed since", [&] {
             companions.Write(due, base, "written");
             std::ofstream(due, std::ios::binary) << "changed";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no companion and no ledger, so nothing from the case before can
        // make the path look like theirs.
        fs::remove_all(due);
        fs::remove(ledgerFile);
        c.make();
        // symlink_status does not follow links, so the check sees the link itself and can confirm
        // it was neither replaced nor removed.
        const auto before = fs::symlink_status(due).type();
        const std::string bytes = fs::is_regular_file(fs::symlink_status(due)) ? Bytes(due) : "";
        EXPECT_EQ(companions.Write(due, base, "new").kind, CompanionOutcome::Kind::NotOurs);
        EXPECT_EQ(companions.Remove(due).kind, CompanionOutcome::Kind::NotOurs);
        EXPECT_EQ(companions.OriginOf(due), std::nullopt);
        EXPECT_EQ(fs::symlink_status(due).type(), before);
        if (before == fs::file_type::regular) {
            EXPECT_EQ(Bytes(due), bytes);
        }
        // Neither writing nor removing reaches through a link to the file it points at.
        EXPECT_EQ(Bytes(elsewhere), "root:x:0:0\n");
    }
}

TEST_F(Companions, AFileHoldingJustWhatIsToBeWrittenIsTakenOverAndAnEarlierRecordAdopted) {
    folder.WriteBase("pets - due.qrv", "same");
    // The existing bytes equal the new ones, so the file is taken over and recorded as theirs.
    EXPECT_EQ(companions.Write(due, base, "same").kind, CompanionOutcome::Kind::Done);
    EXPECT_EQ(companions.OriginOf(due), base);

    const fs::path other = CompanionBase(folder.WriteBase("birds.qrv", "owl\r\n\r\nсова\r\n"), kDueSuffix);
    folder.WriteBase("birds - due.qrv", "earlier");
    companions.Adopt(other, folder.path / "Bases" / "birds.qrv", "earlier");
    // Adopt leaves an existing record in place, so the second call changes nothing.
    companions.Adopt(other, base, "other");  // the ledger's record stands
    EXPECT_EQ(companions.OriginOf(other), folder.path / "Bases" / "birds.qrv");
}

TEST_F(Companions, ALedgerThatIsALinkIsNeitherReadNorWrittenThrough) {
    const fs::path target = folder.WriteFile("target.tsv", "kept");
    fs::create_symlink(target, ledgerFile);
    // A ledger that is a symbolic link makes the whole write fail before the companion is made,
    // and the reason names the ledger file.
    const CompanionOutcome outcome = companions.Write(due, base, "one");
    EXPECT_EQ(outcome.kind, CompanionOutcome::Kind::Failed);
    EXPECT_NE(outcome.reason.find("companions.tsv"), std::string::npos) << outcome.reason;
    EXPECT_FALSE(fs::exists(due));
    EXPECT_EQ(Bytes(target), "kept");
}

TEST(CompanionNames, ACompanionNamesTheBaseItComesFrom) {
    const struct {
        const char* base;
        std::optional<fs::path> origin;
    } cases[] = {
        {"/b/pets - due.qrv", "/b/pets.qrv"},
        {"/b/pets - Mistakes.QRV", "/b/pets.qrv"},
        {"/b/pets - due - mistakes.qrv", "/b/pets - due.qrv"},
        {"/b/pets.qrv", std::nullopt},
        {"/b/ - due.qrv", std::nullopt},
        {"/b/pets-due.qrv", std::nullopt},
    };
    // The suffix " - due" or " - mistakes" is matched ignoring case and removed only once from the
    // end; an empty stem or a dash without spaces gives no origin.
    for (const auto& c : cases) EXPECT_EQ(NamedOrigin(c.base), c.origin) << c.base;
}

}  // namespace
}  // namespace qrv::kit
