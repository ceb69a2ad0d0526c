/*
 * Builds the main window's controls and gives them their design-time layout, with no behaviour.
 * The constructor first creates the twenty letter cells, then sizes the window, the page control
 * and the four pages, links each label and up-down to its buddy field and sets the starting
 * states. It then calls one layout method per page. The four numbers of each bounds read as left,
 * top, width and height inside the parent, as the sums below bear out.
 */
#include "app/main_form_controls.h"

namespace qrv {

MainFormControls::MainFormControls() {
    // The cells are made here, not as members, so that Panel(n) can map n to panels_[n - 1]. This
    // must happen before LayOutTrainingPage, which reaches every cell through Panel(n).
    for (int n = 1; n <= kLetterCells; ++n)
        panels_[n - 1] = std::make_unique<Control>("Panel" + std::to_string(n), ControlKind::Panel, &TntGroupBox2);

    f_main.bounds = {0, 0, 495, 406};
    pc.bounds = {0, 0, 495, 406};
    // The pages start 44 below the page control's top, leaving room for the tab buttons, and 44 +
    // 362 = 406 fills the window's height.
    for (Control* page : pages_) page->bounds = {0, 44, 495, 362};

    // An up-down's buddy is the edit field its arrows step. A label's buddy is the field it heads.
    chafter_ud.buddy = &chafter;
    hidetr_ud.buddy = &hidetrtime;
    lbl_iword.buddy = &iword;
    chafterlbl.buddy = &chafter;
    hidetr.buddy = &hidetrtime;
    langs.buddy = &langch;
    iword.enabled = false;
    plugs_opt.enabled = false;
    for (auto& item : baseItems) item.caption.clear();

    LayOutTrainingPage();
    LayOutSettingsPage();
    LayOutPluginsPage();
    LayOutAboutPage();
}

void MainFormControls::LayOutTrainingPage() {
    TntGroupBox2.bounds = {0, 1, 495, 361};
    basech.bounds = {40, 16, 97, 25};
    GroupBox1.bounds = {168, 8, 193, 41};
    advstats.bounds = {8, 8, 81, 25};
    editorbtn.bounds = {104, 8, 81, 25};
    lbl_word.bounds = {50, 67, 40, 14};
    lbl_counter.bounds = {97, 67, 40, 14};
    word.bounds = {50, 83, 129, 25};
    lbl_trscr.bounds = {50, 115, 120, 14};
    trscr.bounds = {50, 131, 129, 25};
    lbl_tr.bounds = {50, 163, 120, 14};
    trword.bounds = {50, 179, 129, 25};
    showbtn.bounds = {83, 214, 57, 25};
    lbl_iword.bounds = {263, 67, 120, 14};
    iword.bounds = {263, 83, 130, 25};
    okbtn.bounds = {262, 115, 57, 25};
    resetbtn.bounds = {337, 115, 57, 25};
    servbar.bounds = {255, 147, 153, 25};
    timer.bounds = {291, 180, 73, 25};
    fintrain.bounds = {257, 214, 143, 25};
    // The cells are 17 wide but set 16 apart, so neighbours overlap by one pixel and share a
    // border. Cell 1 starts at 48 and cell 20 at 48 + 16 × 19 = 352, ending at 369.
    for (int n = 1; n <= kLetterCells; ++n) Panel(n).bounds = {48 + 16 * (n - 1), 267, 17, 25};
    statbar.bounds = {0, 337, 495, 25};
    // The button's bottom sits 5 pixels above the status bar's top of 337, which puts its top at
    // 307. It ends at 200 + 289 = 489, inside the page width of 495.
    updcheck.bounds = {200, 337 - 5 - 25, 289, 25};
    word.border = trscr.border = trword.border = timer.border = true;
    word.align = trscr.align = trword.align = timer.align = servbar.align = TextAlign::Centre;
    for (int n = 1; n <= kLetterCells; ++n) Panel(n).align = TextAlign::Centre;
}

void MainFormControls::LayOutSettingsPage() {
    set_gbmain.bounds = {0, 1, 495, 361};
    set_gbleft.bounds = {8, 16, 233, 225};
    lbl_basename.bounds = {8, 16, 200, 14};
    basename.bounds = {8, 32, 217, 17};
    remopbase.bounds = {8, 56, 217, 17};
    auchword.bounds = {8, 80, 217, 17};
    chafterlbl.bounds = {8, 104, 118, 14};
    chafter.bounds = {128, 104, 49, 21};
    chafter_ud.bounds = {177, 104, 16, 21};
    blocknotif.bounds = {8, 128, 217, 17};
    backtrain.bounds = {8, 152, 217, 17};
    reinput.bounds = {8, 176, 217, 17};
    set_gbright.bounds = {240, 16, 233, 225};
    langs.bounds = {8, 16, 200, 14};
    langch.bounds = {8, 32, 113, 21};
    shownpanel.bounds = {8, 64, 217, 17};
    hidetr.bounds = {8, 96, 142, 14};
    hidetrtime.bounds = {152, 96, 49, 21};
    hidetr_ud.bounds = {201, 96, 16, 21};
    showtrs.bounds = {8, 128, 217, 17};
    statorph.bounds = {8, 152, 217, 17};
    ovstatsmod.bounds = {8, 176, 217, 17};
    LayOutAnswerRules();
    ok_setbtn.bounds = {224, 320, 81, 25};
    set_defbtn.bounds = {344, 320, 81, 25};
    basename.align = TextAlign::Centre;
    basename.border = true;
}

// Below the two option groups, spanning both; its two columns stand under theirs.
void MainFormControls::LayOutAnswerRules() {
    // The two option groups end at 16 + 225 = 241, so this box starts just below them at 244. Its
    // bottom at 312 stays clear of the buttons at 320.
    set_gbrules.bounds = {8, 244, 465, 68};
    igncase.bounds = {8, 20, 217, 17};
    ignaccents.bounds = {8, 44, 217, 17};
    ignblanks.bounds = {240, 20, 217, 17};
    alternatives.bounds = {240, 44, 217, 17};
    for (Control* control : {&set_gbrules, &igncase, &ignaccents, &ignblanks, &alternatives})
        SetFont(*control, "Tahoma", 9);
    for (Control* box : {&igncase, &ignaccents, &ignblanks, &alternatives}) box->showHint = true;
}

void MainFormControls::LayOutPluginsPage() {
    TntGroupBox1.bounds = {0, 1, 495, 361};
    pluggroup.bounds = {16, 8, 433, 273};
    pluglist.bounds = {8, 16, 169, 249};
    // The list uses a fixed row height of 13.
    pluglist.itemHeight = 13;
    pluginfo.bounds = {192, 8, 233, 249};
    lbl_plug_name.bounds = {8, 24, 113, 14};
    plug_name.bounds = {8, 40, 113, 25};
    lbl_plug_ver.bounds = {160, 24, 65, 14};
    plug_ver.bounds = {160, 40, 65, 25};
    lbl_plug_author.bounds = {8, 64, 113, 14};
    plug_author.bounds = {8, 80, 113, 25};
    lbl_plug_desc.bounds = {8, 104, 217, 14};
    plug_desc.bounds = {8, 120, 217, 25};
    plug_on.bounds = {8, 168, 89, 25};
    plug_off.bounds = {136, 168, 89, 25};
    plugs_opt.bounds = {8, 216, 89, 25};
    load_plug.bounds = {136, 216, 89, 25};
    for (Control* panel : {&plug_name, &plug_ver, &plug_author, &plug_desc}) panel->border = true;
    // A plug-in's texts may be longer than their panels: the panel shows where a text is cut, and its hint
    // holds the whole text.
    for (Control* panel : {&plug_name, &plug_author, &plug_desc}) panel->ellipsis = panel->showHint = true;
}

void MainFormControls::LayOutAboutPage() {
    GroupBox3.bounds = {0, 1, 495, 361};
    TntScrollBox1.bounds = {48, 8, 361, 289};
    lbl_about.bounds = {0, 0, 361, 289};
    lbl_about.align = TextAlign::Centre;
}

// The tree is gathered from f_main, the root that the page control and every page hang from.
std::vector<Control*> MainFormControls::AllControls() {
    return ControlTree(f_main);
}

}  // namespace qrv
