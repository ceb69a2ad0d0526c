#include "stats/stats_form.h"

#include "app/main_form.h"
#include "platform/ini_file.h"
#include "platform/pe_strings.h"
#include "platform/text.h"
#include "stats/percent.h"

namespace qrv {

namespace {

constexpr const char* kResultsSection = "Results";
constexpr int kTitleId = 17;
constexpr int kSaveId = 67;
constexpr int kExitId = 68;
constexpr int kNotRememberedId = 82;
constexpr size_t kMaxTextUnits = 256;  // what a pack's text may use, as on the main window

void SetTahoma8(Control& control) {
    control.font.family = "Tahoma";
    control.font.points = 8;
}

// A pack's text, cut like the main window's; empty when the pack lacks the id.
std::u16string PackText(const StringTable& table, int id) {
    std::u16string text = table.Load(static_cast<uint32_t>(id));
    if (text.size() > kMaxTextUnits) text.resize(kMaxTextUnits);
    return text;
}

void AssignIfPresent(std::u16string& target, std::u16string text) {
    if (!text.empty()) target = std::move(text);
}

}  // namespace

Tf_stats::Tf_stats(Tf_main& main)
    : main_(main),
      rows_{{{&lbl_base, &base, 57, "Base name"},
             {&lbl_time, &time, 58, "Time"},
             {&lbl_allcount, &allcount, 59, "Words in base"},
             {&lbl_count, &counter, 60, "Count"},
             {&lbl_rw, &rightw, 61, "Correct words"},
             {&lbl_ww, &wrongw, 62, "Incorrect words"},
             {&lbl_rl, &rightl, 63, "Correct letters"},
             {&lbl_wl, &wrongl, 64, "Incorrect letters"},
             {&lbl_wpercent, &wpercent, 65, "Percent of correct words"},
             {&lbl_lpercent, &lpercent, 66, "Percent of correct letters"}}} {
    f_stats.visible = false;
}

std::vector<Control*> Tf_stats::AllControls() {
    std::vector<Control*> all = {&f_stats};
    for (const Row& row : rows_) all.insert(all.end(), {row.caption, row.value});
    all.insert(all.end(), {&savebtn, &exitbtn});
    return all;
}

void Tf_stats::FormCreate() {
    ApplyLayout();
    LoadCaptions();
    FillValues();
}

void Tf_stats::ShowRefilled() {
    FormCreate();
    f_stats.visible = true;
    ++f_stats.activations;  // an open window comes to the front too
}

void Tf_stats::ApplyLayout() {
    f_stats.bounds = {0, 0, 320, 420};
    for (int n = 0; n < kRows; ++n) {
        const int top = 40 + 30 * n;
        rows_[n].caption->bounds = {10, top, 177, 25};
        rows_[n].value->bounds = {190, top, 97, 25};
        SetTahoma8(*rows_[n].caption);
        SetTahoma8(*rows_[n].value);
    }
    savebtn.bounds = {10, 350, 89, 25};
    exitbtn.bounds = {200, 350, 89, 25};
    for (Control* button : {&savebtn, &exitbtn}) {
        button->tabStop = false;
        SetTahoma8(*button);
    }
}

// The pack named by the language list now, read afresh: a choice not yet applied already shows here.
void Tf_stats::LoadCaptions() {
    const std::filesystem::path file = main_.LangsFolder.string() + ToStore(main_.langch.ItemText()) + ".dll";
    if (const auto table = StringTable::FromFile(file)) AssignCaptions(*table);
}

void Tf_stats::AssignCaptions(const StringTable& table) {
    // The title goes through the 8-bit store, as the window's caption did.
    AssignIfPresent(f_stats.text, FromStore(ToStore(PackText(table, kTitleId))));
    for (const Row& row : rows_) AssignIfPresent(row.caption->text, PackText(table, row.textId));
    AssignIfPresent(savebtn.text, PackText(table, kSaveId));
    AssignIfPresent(exitbtn.text, PackText(table, kExitId));
    AssignIfPresent(notRememberedText_, PackText(table, kNotRememberedId));
}

void Tf_stats::FillValues() {
    if (main_.BaseFileName.empty()) {
        for (const Row& row : rows_) row.value->text.clear();
        savebtn.enabled = false;
        return;
    }
    base.text = main_.remopbase.checked ? FromStore(FileNamePart(main_.BaseFileName)) : notRememberedText_;
    time.text = main_.timer.text;
    allcount.text = IntToText(main_.WordCountN());
    counter.text = IntToText(main_.CurrentIndex);
    const SessionCounters& counters = main_.Counters;
    rightw.text = IntToText(counters.CorrectWords);
    wrongw.text = IntToText(counters.IncorrectWords);
    rightl.text = IntToText(counters.CorrectLetters);
    wrongl.text = IntToText(counters.IncorrectLetters);
    if (main_.CurrentIndex == main_.WordCountN()) {
        wpercent.text = lpercent.text = u"0%";
    } else {
        wpercent.text = FromStore(PercentText(counters.CorrectWords, counters.IncorrectWords));
        lpercent.text = FromStore(PercentText(counters.CorrectLetters, counters.IncorrectLetters));
    }
    savebtn.enabled = true;
}

void Tf_stats::savebtnClick() {
    IniFile results(main_.ProgramFolder() / "results.ini");
    for (const Row& row : rows_) results.WriteString(kResultsSection, row.resultsKey, ToStore(row.value->text));
    LeaveToMainWindow();
}

void Tf_stats::exitbtnClick() {
    LeaveToMainWindow();
}

void Tf_stats::FormClose() {
    LeaveToMainWindow();
}

bool Tf_stats::SessionStartedAndUnfinished() const {
    return main_.CurrentIndex != 0 && main_.CurrentIndex != main_.WordCountN();
}

// The clock goes on only for a session that has started and is not finished, even if a plug-in held it.
void Tf_stats::LeaveToMainWindow() {
    main_.Timer7.SetEnabled(SessionStartedAndUnfinished());
    f_stats.visible = false;
    main_.f_main.visible = true;
}

}  // namespace qrv
