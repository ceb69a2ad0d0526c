/*
 * Builds and refills the statistics window. The constructor pairs each caption and value panel
 * with a text id and a results.ini key in rows_, gives the captions built-in English, and hooks up
 * both buttons and the close event. Each showing runs FormCreate (layout, captions from the chosen
 * pack, values from the main window) and then builds the accessible description from the rows that
 * are filled. Save, exit and close all hide the window and hand back through ReturnFromStatistics;
 * save first writes every row's value.
 */
#include "app/stats/stats_form.h"

#include "app/main_form.h"
#include "i18n/builtin_texts.h"
#include "i18n/pack_texts.h"
#include "i18n/text_ids.h"
#include "platform/ini_file.h"
#include "platform/pe_strings.h"
#include "platform/program_files.h"
#include "platform/text.h"
#include "stats/percent.h"

namespace qrv {

namespace {

constexpr const char* kResultsSection = "Results";
// Empty text never overwrites, so a pack that lacks a text keeps the caption assigned before it,
// which is the built-in English at first.
void AssignIfPresent(std::u16string& target, std::u16string text) {
    if (!text.empty()) target = std::move(text);
}

}  // namespace

Tf_stats::Tf_stats(Tf_main& main)
    : main_(main),
      rows_{{{&lbl_base, &base, text::kBaseNameRow, "Base name"},
             {&lbl_time, &time, text::kTimeRow, "Time"},
             {&lbl_allcount, &allcount, text::kWordsInBaseRow, "Words in base"},
             {&lbl_count, &counter, text::kCountRow, "Count"},
             {&lbl_rw, &rightw, text::kCorrectWordsRow, "Correct words"},
             {&lbl_ww, &wrongw, text::kIncorrectWordsRow, "Incorrect words"},
             {&lbl_rl, &rightl, text::kCorrectLettersRow, "Correct letters"},
             {&lbl_wl, &wrongl, text::kIncorrectLettersRow, "Incorrect letters"},
             {&lbl_wpercent, &wpercent, text::kWordPercentRow, "Percent of correct words"},
             {&lbl_lpercent, &lpercent, text::kLetterPercentRow, "Percent of correct letters"}}} {
    // The window stays hidden until ShowRefilled.
    f_stats.visible = false;
    // Until a pack is read the window speaks the built-in English, never blank.
    AssignCaptions([](int id) { return std::u16string(BuiltInEnglishText(id)); });
    events_.Click(savebtn, [this] { savebtnClick(); });
    events_.Click(exitbtn, [this] { exitbtnClick(); });
    events_.Close(f_stats, [this] { FormClose(); });
}

std::vector<Control*> Tf_stats::AllControls() {
    return ControlTree(f_stats);
}

void Tf_stats::FormCreate() {
    ApplyLayout();
    LoadCaptions();
    FillValues();
}

void Tf_stats::ShowRefilled() {
    // The values are refilled before showing, so they match the main window at this moment.
    FormCreate();
    AnnounceFigures();
    f_stats.visible = true;
    ++f_stats.activations;  // an open window comes to the front too
}

void Tf_stats::ApplyLayout() {
    f_stats.bounds = {0, 0, 320, 420};
    for (int n = 0; n < kRows; ++n) {
        // Rows stand 30 apart starting at 40: row 0 at 40 and row 9 at 310, ending at 335, above
        // the buttons at 350.
        const int top = 40 + 30 * n;
        rows_[n].caption->bounds = {10, top, 177, 25};
        rows_[n].value->bounds = {190, top, 97, 25};
        SetFont(*rows_[n].caption, "Tahoma", 8);
        SetFont(*rows_[n].value, "Tahoma", 8);
    }
    savebtn.bounds = {10, 350, 89, 25};
    exitbtn.bounds = {200, 350, 89, 25};
    for (Control* button : {&savebtn, &exitbtn}) SetFont(*button, "Tahoma", 8);
}

// The pack named by the language list now, read afresh: a choice not yet applied already shows here.
void Tf_stats::LoadCaptions() {
    // When no pack can be read, the captions stay as last assigned.
    if (const auto table = main_.ReadLanguagePack(main_.ChosenPackFile()))
        AssignCaptions([&table](int id) { return PackText(*table, id); });
}

void Tf_stats::AssignCaptions(const std::function<std::u16string(int)>& textOf) {
    // The title goes through the 8-bit store, as the window's caption did.
    AssignIfPresent(f_stats.text, FromStore(ToStore(textOf(text::kStatisticsButton))));
    for (const Row& row : rows_) AssignIfPresent(row.caption->text, textOf(row.textId));
    AssignIfPresent(savebtn.text, textOf(text::kSaveButton));
    AssignIfPresent(exitbtn.text, textOf(text::kExitButton));
    AssignIfPresent(notRememberedText_, textOf(text::kNotRemembered));
}

void Tf_stats::FillValues() {
    // With no base, every value is emptied and save is disabled, so nothing can be written.
    if (main_.BaseFileName.empty()) {
        for (const Row& row : rows_) row.value->text.clear();
        savebtn.enabled = false;
        return;
    }
    // When the base is not remembered, the pack's not-remembered text shows instead of the file
    // name.
    base.text = main_.remopbase.checked ? FromStore(FileNamePart(main_.BaseFileName)) : notRememberedText_;
    time.text = main_.timer.text;
    allcount.text = IntToText(main_.WordCountN());
    counter.text = IntToText(main_.CurrentIndex);
    const SessionCounters& counters = main_.Counters;
    rightw.text = IntToText(counters.CorrectWords);
    wrongw.text = IntToText(counters.IncorrectWords);
    rightl.text = IntToText(counters.CorrectLetters);
    wrongl.text = IntToText(counters.IncorrectLetters);
    // When the position equals the entry count, including 0 and 0, both scores read 0%. Otherwise
    // PercentText works them out from the right and wrong counts.
    if (main_.CurrentIndex == main_.WordCountN()) {
        wpercent.text = lpercent.text = u"0%";
    } else {
        wpercent.text = FromStore(PercentText(counters.CorrectWords, counters.IncorrectWords));
        lpercent.text = FromStore(PercentText(counters.CorrectLetters, counters.IncorrectLetters));
    }
    savebtn.enabled = true;
}

// A screen reader hears the figures as the window opens, without walking its rows.
void Tf_stats::AnnounceFigures() {
    std::u16string figures;
    for (const Row& row : rows_) {
        // Empty values are left out, and the filled rows are joined as caption space value,
        // separated by commas.
        if (row.value->text.empty()) continue;
        if (!figures.empty()) figures += u", ";
        figures += row.caption->text + u" " + row.value->text;
    }
    f_stats.accessibleDescription = figures;
    // The counter is bumped even when the text repeats, so every showing is announced.
    ++f_stats.announcements;
}

void Tf_stats::savebtnClick() {
    // Each value is written under its row's fixed English key, whatever the pack, after conversion
    // to the 8-bit store.
    IniFile results(main_.ProgramFolder() / kResultsFile);
    for (const Row& row : rows_) results.WriteString(kResultsSection, row.resultsKey, ToStore(row.value->text));
    // The window is left only after every row has been written.
    LeaveToMainWindow();
}

void Tf_stats::exitbtnClick() {
    LeaveToMainWindow();
}

void Tf_stats::FormClose() {
    LeaveToMainWindow();
}

void Tf_stats::LeaveToMainWindow() {
    f_stats.visible = false;
    // The window is hidden first, and then control goes back to the main window.
    main_.ReturnFromStatistics();
}

}  // namespace qrv
