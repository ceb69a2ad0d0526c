/*
 * Moves the Settings page between its controls and settings.ini. ApplySettings reads each key into
 * its box and restarts the timers that depend on it. SaveSettingsPage writes the boxes back and
 * then calls ApplySettings, so the page reloads from what was just written before the plug-in list
 * is rebuilt and plug-ins hear PM_OPTIONS_CHANGED. In test mode, applying, saving and restoring
 * the defaults write no keys. When typed input is refused, the numeric fields go back to the
 * stored value, and so does the auto-change interval when its box is ticked again.
 */
#include <array>
#include <utility>

#include "app/main_form.h"
#include "i18n/pack_texts.h"
#include "i18n/text_ids.h"
#include "platform/settings_keys.h"
#include "platform/text.h"
#include "u_plug_msg.h"

namespace qrv {

namespace {

// The answer rules' boxes with their keys, in the order the page saves them.
std::array<std::pair<Control*, const char*>, 4> AnswerRuleKeys(Tf_main& w) {
    return {{{&w.igncase, keys::kIgnoreCase},
             {&w.ignaccents, keys::kIgnoreAccents},
             {&w.ignblanks, keys::kIgnoreExtraBlanks},
             {&w.alternatives, keys::kAlternatives}}};
}

// Text that ParseIniInteger rejects throws runtime_error, quoting the text. SaveSettingsPage then
// stops at the hiding time: the language is already written, but no key after it is.
int32_t FieldAsInteger(const Control& field) {
    const std::string text = ToStore(field.text);
    const auto value = ParseIniInteger(text);
    if (!value) throw std::runtime_error("'" + text + "' is not a valid integer value");
    return *value;
}

}  // namespace

// A first start in a folder that cannot be written: the first-run values hold for this run, and the user
// is told once instead of at every write.
void Tf_main::HoldSettingsInMemory() {
    SettingsIni->HoldInMemory();
    env_.shell.MessageBox(WithName(LanguageText(text::kSettingsNotSaved), env_.programFolder.string()),
                          BoxIcon::Warning);
}

void Tf_main::ApplySettings() {
    // In test mode nothing loads and SendTrOptionstoPlug is never reached, so plug-ins get no
    // options from here.
    if (TestMode) return;
    IniFile& ini = *SettingsIni;
    // Both intervals are zeroed first. Further down, only Timer3 is restarted, and only when
    // auto-change is on.
    Timer3.SetInterval(0);
    Timer2.SetInterval(0);
    LoadLanguage();
    remopbase.checked = ini.ReadBool(keys::kConfig, keys::kRememberBase, true);
    if (BaseFileName.empty()) basename.text = LanguageText(text::kNoBaseChosen);
    // A missing key keeps the spinner's current position as the default.
    hidetr_ud.SetPosition(ini.ReadInteger(keys::kConfig, keys::kHidingTime, hidetr_ud.UpDownPosition()));

    auchword.checked = ini.ReadBool(keys::kConfig, keys::kAutoChange, true);
    chafter.enabled = chafter_ud.enabled = auchword.checked;
    if (auchword.checked) {
        chafter_ud.SetPosition(ini.ReadInteger(keys::kConfig, keys::kChangeInterval, chafter_ud.UpDownPosition()));
        // The stored interval is in seconds: a stored 5 restarts Timer3 at 5000 ms.
        Timer3.Restart(chafter_ud.position * 1000);
    } else {
        chafter_ud.SetPosition(0);
        Timer3.SetInterval(0);
    }

    showtrs.checked = ini.ReadBool(keys::kConfig, keys::kShowTranscription, true);
    blocknotif.checked = ini.ReadBool(keys::kConfig, keys::kBlockNotices, true);
    backtrain.checked = ini.ReadBool(keys::kConfig, keys::kFromTheEnd, true);
    // The word panel is refilled only while a pass is running, with position not 0.
    if (CurrentIndex != 0) word.text = Lists.Word(DisplayEntryIndex());

    statorph.checked = ini.ReadBool(keys::kConfig, keys::kOrthographyStats, true);
    ShowWordTally(statorph.checked);

    shownpanel.checked = ini.ReadBool(keys::kConfig, keys::kShowNoticePanel, true);
    servbar.visible = shownpanel.checked;

    ovstatsmod.checked = ini.ReadBool(keys::kConfig, keys::kOverallStats, true);
    // OpenOverallStats reads its file only once a run, so repeating it on every apply does nothing
    // more. Timer8 then writes the totals while the option is on.
    if (ovstatsmod.checked) OpenOverallStats();
    KeepOverallStats(ovstatsmod.checked);
    Timer8.SetEnabled(ovstatsmod.checked);

    reinput.checked = ini.ReadBool(keys::kConfig, keys::kRepeatInput, true);
    // Each rule is a choice: a key that is missing or no number leaves the exact check.
    for (auto [box, key] : AnswerRuleKeys(*this)) box->checked = ini.ReadBool(keys::kAnswerRules, key, false);
    // Timer7 is switched only during a pass, following the remember-base box.
    if (CurrentIndex != 0) Timer7.SetEnabled(remopbase.checked);
    SendTrOptionstoPlug();
}

// When on, the tally shows at once and Timer6 refreshes it every 500 ms. When off, the timer stops
// and the panel is emptied.
void Tf_main::ShowWordTally(bool on) {
    if (on) {
        statbar.panels[0] = WordTallyText();
        Timer6.SetEnabled(true);
        Timer6.Restart(500);
    } else {
        Timer6.SetEnabled(false);
        statbar.panels[0].clear();
    }
}

void Tf_main::ok_setbtnClick() {
    // In test mode OK only returns to page 0; nothing is saved.
    if (!TestMode) SaveSettingsPage();
    SetActivePage(0);
}

void Tf_main::SaveSettingsPage() {
    IniFile& ini = *SettingsIni;
    ini.WriteString(keys::kConfig, keys::kLanguage, ToStore(langch.ItemText()));
    ini.WriteInteger(keys::kConfig, keys::kHidingTime, FieldAsInteger(hidetrtime));

    if (auchword.checked) {
        // The spinner's position is what gets stored, not the typed field: 30 restarts Timer3 at
        // 30000 ms.
        const int interval = chafter_ud.UpDownPosition();
        ini.WriteBool(keys::kConfig, keys::kAutoChange, true);
        ini.WriteInteger(keys::kConfig, keys::kChangeInterval, interval);
        Timer3.SetEnabled(true);
        Timer3.Restart(interval * 1000);
    } else {
        ini.WriteBool(keys::kConfig, keys::kAutoChange, false);
        Timer3.SetEnabled(false);
        // With auto-change off, the interval key is written as 0.
        ini.WriteInteger(keys::kConfig, keys::kChangeInterval, 0);
    }

    ini.WriteBool(keys::kConfig, keys::kBlockNotices, blocknotif.checked);

    // A cleared box freezes the transcription shown now; a checked one lets the refresh fill it again.
    trscr.text = showtrs.checked || CurrentIndex == 0 ? u"" : Lists.Transcription(DisplayEntryIndex());
    ini.WriteBool(keys::kConfig, keys::kShowTranscription, showtrs.checked);

    ini.WriteBool(keys::kConfig, keys::kOrthographyStats, statorph.checked);
    ShowWordTally(statorph.checked);

    ini.WriteBool(keys::kConfig, keys::kFromTheEnd, backtrain.checked);
    // With no pass running and a base chosen, the base is opened again right after the direction
    // key is stored.
    if (CurrentIndex == 0 && !BaseFileName.empty()) openbase();

    ini.WriteBool(keys::kConfig, keys::kRememberBase, remopbase.checked);
    // An unticked box stores an empty last base. A ticked box with no base chosen leaves the old
    // value in place.
    if (!remopbase.checked)
        ini.WriteString(keys::kConfig, keys::kLastOpenedBase, "");
    else if (!BaseFileName.empty())
        ini.WriteString(keys::kConfig, keys::kLastOpenedBase, BaseFileName);

    servbar.visible = shownpanel.checked;
    ini.WriteBool(keys::kConfig, keys::kShowNoticePanel, shownpanel.checked);
    ini.WriteBool(keys::kConfig, keys::kRepeatInput, reinput.checked);

    ini.WriteBool(keys::kConfig, keys::kOverallStats, ovstatsmod.checked);
    if (ovstatsmod.checked) {
        OpenOverallStats();
        Timer8.SetEnabled(true);
        // Timer8 restarts at 100 ms.
        Timer8.Restart(100);
    } else {
        Timer8.SetEnabled(false);
    }

    for (auto [box, key] : AnswerRuleKeys(*this)) ini.WriteBool(keys::kAnswerRules, key, box->checked);

    // The steps run in this order: the shown translation is cleared, the page reloads from the
    // file just written, and only then is the plug-in list rebuilt and the plug-ins told.
    trword.text.clear();
    ApplySettings();
    RebuildPluginList();
    SendPlugMsg(PM_OPTIONS_CHANGED);
}

void Tf_main::set_defbtnClick() {
    if (TestMode) return;
    WriteDefaultSettings();
    // The first run writes no answer rules; restoring the defaults clears them.
    for (const auto& rule : AnswerRuleKeys(*this)) SettingsIni->WriteBool(keys::kAnswerRules, rule.second, false);
    // Reloading makes the boxes show the defaults just written before the page is left for page 0.
    ApplySettings();
    SetActivePage(0);
}

void Tf_main::tab_setShow() {
    ApplySettings();
}

bool Tf_main::NumericKeyPress(char16_t ch, Control& upDown, const char* key) {
    // Backspace and digits pass through. Any other key is refused, and the spinner goes back to
    // the stored value, or keeps its position when the key is missing.
    if (ch == kBackspace || (ch >= u'0' && ch <= u'9')) return true;
    upDown.SetPosition(SettingsIni->ReadInteger(keys::kConfig, key, upDown.UpDownPosition()));
    return false;
}

bool Tf_main::hidetrtimeKeyPress(char16_t ch) {
    return NumericKeyPress(ch, hidetr_ud, keys::kHidingTime);
}

bool Tf_main::chafterKeyPress(char16_t ch) {
    return NumericKeyPress(ch, chafter_ud, keys::kChangeInterval);
}

void Tf_main::auchwordClick() {
    if (TestMode) return;
    if (auchword.checked) {
        const int current = chafter_ud.UpDownPosition();
        // Ticking the box restores the stored interval; unticking drops the spinner to its
        // minimum. Saving with the box unticked writes 0 whatever the spinner shows.
        chafter_ud.SetPosition(SettingsIni->ReadInteger(keys::kConfig, keys::kChangeInterval, current));
    } else {
        chafter_ud.SetPosition(chafter_ud.min);
    }
    chafter.enabled = chafter_ud.enabled = auchword.checked;
}

}  // namespace qrv
