/*
 * Finds the language packs in the program's Langs folder, chooses the one named in the settings
 * and spreads its texts over the main form's controls, menu items and hints. ScanLanguages must
 * fill the language list before LoadLanguage matches the stored name against it. LoadLanguage
 * reads the pack through ReadLanguagePack, which keeps the last pack read. AssignLanguageTexts
 * then copies each text into the controls and into KeptTexts, from which LanguageText serves it
 * later.
 */
#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "app/main_form.h"
#include "app/settings_keys.h"
#include "platform/pe_strings.h"
#include "platform/text.h"

namespace qrv {

namespace {

constexpr size_t kMaxTextUnits = 256;

// Pack names are matched ignoring case in every script, as Windows matches them, not only in ASCII.
char16_t FoldCase(char16_t ch) {
    // The locale is created once, on first use, and each UTF-16 unit is folded alone; if the
    // locale cannot be made, only ASCII A to Z are folded.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (unicode) return static_cast<char16_t>(towlower_l(ch, unicode));
    return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch + 32) : ch;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

std::string AsciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

bool EndsWithDllIgnoringCase(const std::string& name) {
    // Matches ".dll", ".DLL" or any mix of case at the end.
    return name.size() >= 4 && AsciiUpper(name.substr(name.size() - 4)) == ".DLL";
}

// An NTFS folder lists its names in the order of their upper-case forms ("_x" after "a"); names that
// differ only in case (possible here) keep a fixed order.
bool ComesFirstInFolder(const std::string& a, const std::string& b) {
    const std::string upperA = AsciiUpper(a), upperB = AsciiUpper(b);
    // Upper-casing puts "_" (which comes after "Z") behind the letters. Ties such as "A.dll" and
    // "a.dll" fall back to the plain comparison, giving "A.dll" first.
    return upperA != upperB ? upperA < upperB : a < b;
}

// The folder's "*.dll" files in the order a Windows folder search lists them.
std::vector<std::string> FindPackFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // An unreadable or missing folder ends the loop with no names, which ScanLanguages treats as
    // no packs.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // Only regular files count, so a folder named "x.dll" is skipped, as is an entry whose
        // type cannot be read.
        if (it->is_regular_file(typeError) && EndsWithDllIgnoringCase(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), ComesFirstInFolder);
    return names;
}

std::string LanguageNameOf(std::string fileName) {
    // Only the first lower-case ".dll" is removed: "Russian.dll" gives "Russian".
    if (auto at = fileName.find(".dll"); at != std::string::npos) fileName.erase(at, 4);
    return fileName;
}

}  // namespace

void Tf_main::ScanLanguages() {
    // Appending an empty part gives the path a trailing separator, which LoadLanguage needs when
    // it joins the folder and a name as plain strings.
    LangsFolder = env_.programFolder / "Langs" / "";
    const auto files = FindPackFiles(LangsFolder);
    if (files.empty()) {
        env_.shell.MessageBox("Current language or Langs folder not found!", BoxIcon::Error);
        FormClose();
        return;
    }
    for (const auto& file : files) langch.items.push_back(FromStore(LanguageNameOf(file)));
    // A single pack is selected and stored in the settings at once.
    if (langch.items.size() == 1) {
        langch.itemIndex = 0;
        Guarded([this] { SettingsIni->WriteString(keys::kConfig, keys::kLanguage, ToStore(langch.items[0])); });
    }
}

void Tf_main::LoadLanguage() {
    const std::u16string wanted = FromStore(SettingsIni->ReadString(keys::kConfig, keys::kLanguage, ""));
    const auto found = std::find_if(langch.items.begin(), langch.items.end(),
                                    [&](const std::u16string& item) { return SameIgnoringCase(item, wanted); });
    // -1 marks a stored name that matches no pack; the comparison ignores case in every script.
    langch.itemIndex = found == langch.items.end() ? -1 : static_cast<int>(found - langch.items.begin());
    const std::filesystem::path file = LangsFolder.string() + ToStore(langch.ItemText()) + ".dll";
    std::error_code error;
    // A missing file or an unreadable pack leaves the current texts and LanguageName as they were.
    if (!std::filesystem::is_regular_file(file, error)) return;
    const auto table = ReadLanguagePack(file);
    if (!table) return;
    LanguageName = langch.ItemText();
    AssignLanguageTexts(*table);
}

void Tf_main::AssignLanguageTexts(const StringTable& table) {
    const std::pair<int, Control*> captions[] = {
        {1, &tab_set}, {2, &tab_ab}, {3, &tab_tr}, {4, &langs}, {5, &lbl_word}, {6, &lbl_iword}, {7, &lbl_tr},
        {8, &lbl_trscr}, {9, &showbtn}, {10, &fintrain}, {11, &okbtn}, {11, &ok_setbtn}, {12, &resetbtn},
        {13, &editorbtn}, {14, &set_defbtn}, {15, &updcheck}, {16, &basech}, {17, &advstats}, {18, &hidetr},
        {19, &auchword}, {20, &chafterlbl}, {21, &blocknotif}, {22, &backtrain}, {23, &showtrs}, {24, &statorph},
        {25, &remopbase}, {26, &shownpanel}, {27, &reinput}, {28, &ovstatsmod}, {57, &lbl_basename},
        {77, &tab_plug}, {83, &pluginfo}, {84, &plug_on}, {85, &plug_off}, {88, &lbl_plug_name},
        {89, &lbl_plug_ver}, {90, &lbl_plug_desc}, {91, &lbl_plug_author}, {92, &load_plug}, {93, &plugs_opt}};
    const std::pair<int, MenuItem*> menuCaptions[] = {{29, &copytobuf_w}, {29, &copytobuf_t}, {31, &otherb}};
    const std::pair<int, Control*> hints[] = {
        {33, &showbtn}, {34, &word}, {35, &trword}, {36, &trscr}, {37, &iword}, {38, &fintrain},
        {39, &resetbtn}, {40, &editorbtn}, {41, &ok_setbtn}, {42, &set_defbtn}, {43, &updcheck}, {44, &basech},
        {45, &advstats}, {46, &hidetr}, {47, &auchword}, {48, &chafterlbl}, {49, &blocknotif}, {50, &backtrain},
        {51, &showtrs}, {52, &statorph}, {53, &remopbase}, {54, &shownpanel}, {55, &reinput}, {56, &ovstatsmod}};

    for (int id = 1; id < kLanguageTextCount; ++id) {
        std::u16string text = table.Load(static_cast<uint32_t>(id));
        if (text.empty()) continue;
        // Texts longer than 256 UTF-16 units are cut to that length.
        if (text.size() > kMaxTextUnits) text.resize(kMaxTextUnits);
        // An id the pack lacks is skipped above, so KeptTexts keeps its earlier text for that id.
        // One id can feed several targets: id 11 sets both okbtn and ok_setbtn.
        KeptTexts[id] = text;
        for (auto [captionId, control] : captions)
            if (captionId == id) control->text = text;
        for (auto [captionId, item] : menuCaptions)
            if (captionId == id) item->caption = text;
        for (auto [hintId, control] : hints)
            if (hintId == id) control->hint = text;
    }
}

std::shared_ptr<const StringTable> Tf_main::ReadLanguagePack(const std::filesystem::path& file) {
    const std::optional<FileVersion> version = CurrentVersion(file);
    // A pack is reused only for the same path and an equal file version.
    if (lastPack_ && file == lastPackFile_ && version == lastPackVersion_) return lastPack_;
    // Dropped before reading, so a failed read leaves nothing cached.
    lastPack_.reset();
    const timespec readStart = FileClockNow();
    std::optional<StringTable> table = StringTable::FromFile(file);
    if (!table) return nullptr;
    auto pack = std::make_shared<const StringTable>(std::move(*table));
    // Kept only when nothing can have changed the file unseen while it was read.
    if (version && SettledBefore(*version, readStart) && CurrentVersion(file) == version) {
        lastPackFile_ = file;
        lastPackVersion_ = *version;
        lastPack_ = pack;
    }
    // The caller gets the pack whether or not it was cached.
    return pack;
}

const std::u16string& Tf_main::LanguageText(int id) const {
    static const std::u16string none;
    // Ids out of range, 0 included, give a reference to one shared empty string.
    return id > 0 && id < kLanguageTextCount ? KeptTexts[id] : none;
}

}  // namespace qrv
