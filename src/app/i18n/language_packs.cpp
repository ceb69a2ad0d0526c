#include <cstdlib>

#include "app/main_form.h"
#include "i18n/builtin_texts.h"
#include "i18n/locale_language.h"
#include "i18n/pack_lookup.h"
#include "i18n/pack_texts.h"
#include "i18n/text_ids.h"
#include "platform/pe_strings.h"
#include "platform/program_files.h"
#include "platform/settings_keys.h"
#include "platform/text.h"

namespace qrv {

void Tf_main::ScanLanguages() {
    LangsFolder = env_.programFolder / kLangsFolder / "";
    langch.items = PackLanguages(LangsFolder);
    if (langch.items.empty()) {
        env_.shell.MessageBox("Current language or Langs folder not found!", BoxIcon::Error);
        CloseWindow(EXIT_FAILURE);
        return;
    }
    if (langch.items.size() == 1) {
        langch.itemIndex = 0;
        Guarded([this] { SettingsIni->WriteString(keys::kConfig, keys::kLanguage, ToStore(langch.items[0])); });
    }
}

// A pack found alone has just been stored as the language and is kept. Of several, the one in the user's
// language is chosen, by the language of its texts, since a pack's file name may be in any language. The
// Defaults button chooses alike, so that restoring the defaults never changes the user's language.
std::u16string Tf_main::DefaultLanguage() const {
    if (langch.items.size() == 1) return langch.items[0];
    std::vector<PackLanguage> packs;
    for (const std::u16string& name : langch.items) {
        const auto table = StringTable::FromFile(PackFile(LangsFolder, name));
        packs.push_back({name, table ? table->PrimaryLanguage() : std::nullopt});
    }
    return PackForLocale(packs, MessagesLocale(env_.locale)).value_or(u"Russian");
}

void Tf_main::LoadLanguage() {
    const std::u16string wanted = FromStore(SettingsIni->ReadString(keys::kConfig, keys::kLanguage, ""));
    const std::optional<size_t> found = FindLanguage(langch.items, wanted);
    langch.itemIndex = found ? static_cast<int>(*found) : -1;
    const std::filesystem::path file = ChosenPackFile();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return;
    const auto table = ReadLanguagePack(file);
    if (!table) return;
    LanguageName = langch.ItemText();
    AssignLanguageTexts([&table](int id) { return PackText(*table, id); });
    AssignLaterTexts(*table);
    AssignLaterCaptions();
}

// Until a pack loads, and for every text a pack lacks, the window speaks the built-in English: a missing,
// mistyped or broken pack never leaves blank buttons or an empty message.
void Tf_main::ShowBuiltInEnglish() {
    AssignLanguageTexts([](int id) { return std::u16string(BuiltInEnglishText(id)); });
    AssignLaterCaptions();
}

void Tf_main::AssignLanguageTexts(const std::function<std::u16string(int)>& textOf) {
    const std::pair<int, Control*> captions[] = {{text::kSettingsPage, &tab_set},
                                                 {text::kAboutPage, &tab_ab},
                                                 {text::kTrainingPage, &tab_tr},
                                                 {text::kLanguageLabel, &langs},
                                                 {text::kWordLabel, &lbl_word},
                                                 {text::kAnswerLabel, &lbl_iword},
                                                 {text::kTranslationLabel, &lbl_tr},
                                                 {text::kTranscriptionLabel, &lbl_trscr},
                                                 {text::kShowButton, &showbtn},
                                                 {text::kFinishButton, &fintrain},
                                                 {text::kOkButton, &okbtn},
                                                 {text::kOkButton, &ok_setbtn},
                                                 {text::kResetButton, &resetbtn},
                                                 {text::kEditorButton, &editorbtn},
                                                 {text::kDefaultsButton, &set_defbtn},
                                                 {text::kUpdateCheckButton, &updcheck},
                                                 {text::kChooseBaseButton, &basech},
                                                 {text::kStatisticsButton, &advstats},
                                                 {text::kHidingTimeLabel, &hidetr},
                                                 {text::kAutoChangeOption, &auchword},
                                                 {text::kChangeIntervalLabel, &chafterlbl},
                                                 {text::kBlockNoticesOption, &blocknotif},
                                                 {text::kFromTheEndOption, &backtrain},
                                                 {text::kTranscriptionOption, &showtrs},
                                                 {text::kSpellingStatsOption, &statorph},
                                                 {text::kRememberBaseOption, &remopbase},
                                                 {text::kNoticePanelOption, &shownpanel},
                                                 {text::kRepeatInputOption, &reinput},
                                                 {text::kOverallStatsOption, &ovstatsmod},
                                                 {text::kBaseNameRow, &lbl_basename},
                                                 {text::kPluginsPage, &tab_plug},
                                                 {text::kPluginGroup, &pluginfo},
                                                 {text::kPluginOnButton, &plug_on},
                                                 {text::kPluginOffButton, &plug_off},
                                                 {text::kPluginNameLabel, &lbl_plug_name},
                                                 {text::kPluginVersionLabel, &lbl_plug_ver},
                                                 {text::kPluginDescriptionLabel, &lbl_plug_desc},
                                                 {text::kPluginAuthorLabel, &lbl_plug_author},
                                                 {text::kGetPluginsButton, &load_plug},
                                                 {text::kPluginOptionsButton, &plugs_opt}};
    const std::pair<int, MenuItem*> menuCaptions[] = {
        {text::kCopyMenuItem, &copytobuf_w}, {text::kCopyMenuItem, &copytobuf_t}, {text::kOtherBaseMenuItem, &otherb}};
    const std::pair<int, Control*> hints[] = {{text::kShowHint, &showbtn},
                                              {text::kWordHint, &word},
                                              {text::kTranslationHint, &trword},
                                              {text::kTranscriptionHint, &trscr},
                                              {text::kAnswerHint, &iword},
                                              {text::kFinishHint, &fintrain},
                                              {text::kResetHint, &resetbtn},
                                              {text::kEditorHint, &editorbtn},
                                              {text::kSaveSettingsHint, &ok_setbtn},
                                              {text::kDefaultsHint, &set_defbtn},
                                              {text::kUpdateCheckHint, &updcheck},
                                              {text::kChooseBaseHint, &basech},
                                              {text::kStatisticsHint, &advstats},
                                              {text::kHidingTimeHint, &hidetr},
                                              {text::kAutoChangeHint, &auchword},
                                              {text::kChangeIntervalHint, &chafterlbl},
                                              {text::kBlockNoticesHint, &blocknotif},
                                              {text::kFromTheEndHint, &backtrain},
                                              {text::kTranscriptionOptionHint, &showtrs},
                                              {text::kSpellingStatsHint, &statorph},
                                              {text::kRememberBaseHint, &remopbase},
                                              {text::kNoticePanelHint, &shownpanel},
                                              {text::kRepeatInputHint, &reinput},
                                              {text::kOverallStatsHint, &ovstatsmod}};

    for (int id = 1; id < text::kCount; ++id) {
        const std::u16string text = textOf(id);
        if (text.empty()) continue;
        KeptTexts[id] = text;
        for (auto [captionId, control] : captions)
            if (captionId == id) control->text = text;
        for (auto [captionId, item] : menuCaptions)
            if (captionId == id) item->caption = text;
        for (auto [hintId, control] : hints)
            if (hintId == id) control->hint = text;
    }
}

std::filesystem::path Tf_main::ChosenPackFile() const {
    return PackFile(LangsFolder, langch.ItemText());
}

std::u16string Tf_main::LanguageText(int id) const {
    if (id > 0 && id < text::kCount) return KeptTexts[id];
    if (id < text::kFirstLater) return {};
    const auto loaded = LaterTexts.find(id);
    return loaded != LaterTexts.end() ? loaded->second : std::u16string(BuiltInEnglishText(id));
}

// Unlike the first texts, these follow the pack just loaded: one that lacks them gets the built-in English.
void Tf_main::AssignLaterTexts(const StringTable& table) {
    LaterTexts.clear();
    for (const BuiltInText& builtIn : BuiltInEnglishTexts()) {
        if (builtIn.id < text::kFirstLater) continue;
        std::u16string text = PackText(table, builtIn.id);
        if (!text.empty()) LaterTexts[builtIn.id] = std::move(text);
    }
}

// Captions and hints of the controls that came after the first packs: the loaded pack's texts, or the
// built-in English where it lacks them.
void Tf_main::AssignLaterCaptions() {
    const std::pair<int, Control*> captions[] = {{text::kAnswerRulesGroup, &set_gbrules},
                                                 {text::kIgnoreCaseOption, &igncase},
                                                 {text::kIgnoreAccentsOption, &ignaccents},
                                                 {text::kIgnoreBlanksOption, &ignblanks},
                                                 {text::kAlternativesOption, &alternatives}};
    const std::pair<int, Control*> hints[] = {{text::kIgnoreCaseHint, &igncase},
                                              {text::kIgnoreAccentsHint, &ignaccents},
                                              {text::kIgnoreBlanksHint, &ignblanks},
                                              {text::kAlternativesHint, &alternatives}};
    for (auto [id, control] : captions) control->text = LanguageText(id);
    for (auto [id, control] : hints) control->hint = LanguageText(id);
    AssignAccessibleNames();
}

std::shared_ptr<const StringTable> Tf_main::ReadLanguagePack(const std::filesystem::path& file) {
    const std::optional<FileVersion> version = CurrentVersion(file);
    if (lastPack_ && file == lastPackFile_ && version == lastPackVersion_) return lastPack_;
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
    return pack;
}

}  // namespace qrv
