/*
 * Lets the user pick the training base, either from up to five remembered paths or from a file
 * dialog, and then opens it. A click on the choice button first reloads the paths from the
 * settings. It then rebuilds the menu captions from the paths whose files exist. If no caption is
 * set, it goes straight to the dialog; otherwise it pops up the menu. Menu positions 0 to 4 stand
 * for slots 1 to 5 of RecentBases, and the position after them is the "other" entry. A base picked
 * in the dialog is added to a free slot and may be stored as the last opened one.
 */
#include "app/main_form.h"
#include "platform/program_files.h"
#include "platform/settings_keys.h"
#include "platform/text.h"
#include "u_plug_msg.h"

namespace qrv {

namespace {

// Passed to OpenFileDialog as its only filter, so the dialog offers .qrv files.
constexpr const char16_t* kBaseFilter = u"Quorvel base (*.qrv)|*.qrv";

}  // namespace

void Tf_main::basechClick() {
    if (TestMode) return;
    ReloadRecentBases();
    RefreshRecentMenu();
    int chosen = -1;
    // Also true when baseItems is empty; RefreshRecentMenu has just cleared the caption of every
    // slot whose file is missing.
    const bool noneRemembered =
        std::all_of(baseItems.begin(), baseItems.end(), [](const MenuItem& item) { return item.caption.empty(); });
    if (noneRemembered) {
        RunBaseDialog();
        otherb.visible = false;
    } else {
        otherb.visible = true;
        // The menu opens 5 pixels right of the button's left edge and 50 below its bottom; in the
        // dialog branch chosen stays -1.
        chosen = PopUpBaseMenu({basech.bounds.left + 5, basech.bounds.top + basech.bounds.height + 50});
    }
    if (auchword.checked) Timer3.SetInterval(0);
    Timer2.SetInterval(0);
    Timer3.SetEnabled(false);
    // With -1 this does nothing, since the dialog has already run.
    RunBaseMenuItem(chosen);
}

void Tf_main::basechContextMenu(ScreenPoint clientPoint) {
    RunBaseMenuItem(PopUpBaseMenu(clientPoint));
}

int Tf_main::PopUpBaseMenu(ScreenPoint clientPoint) {
    std::vector<std::optional<std::u16string>> items;
    // Hidden slots go in as nullopt rather than being dropped, so a returned index still equals
    // the slot's position in baseItems.
    for (const MenuItem& item : baseItems) items.push_back(item.visible ? std::optional(item.caption) : std::nullopt);
    items.push_back(otherb.visible ? std::optional(otherb.caption) : std::nullopt);
    return env_.shell.PopupMenu(items, clientPoint);
}

// Example with five slots: index 2 opens slot 3, index 5 runs the dialog, and -1 or anything
// larger does nothing.
void Tf_main::RunBaseMenuItem(int index) {
    if (index >= 0 && index < static_cast<int>(baseItems.size()))
        baseClick(index + 1);
    else if (index == static_cast<int>(baseItems.size()))
        otherbClick();
}

void Tf_main::otherbClick() {
    RunBaseDialog();
}

void Tf_main::baseClick(int slot) {
    // Slot is 1-based, like RecentBases and the settings keys.
    BaseFileName = RecentBases.at(slot);
    openbase();
    SendPlugMsg(PM_BASE_OPENED);
}

void Tf_main::ReloadRecentBases() {
    for (int slot = 1; slot <= 5; ++slot)
        RecentBases[slot] = SettingsIni->ReadString(keys::kLastBases, keys::kBaseKeys[slot - 1], RecentBases[slot]);
}

void Tf_main::RefreshRecentMenu() {
    for (int slot = 1; slot <= 5; ++slot) {
        MenuItem& item = baseItems[slot - 1];
        const bool present = BaseFileExists(RecentBases[slot]);
        // A missing file gets an empty caption and a hidden item, so basechClick counts it as not
        // remembered.
        item.caption = present ? FromStore(FileNamePart(RecentBases[slot])) : u"";
        item.visible = present;
    }
}

void Tf_main::RunBaseDialog() {
    const auto chosen = env_.shell.OpenFileDialog(env_.programFolder / kBasesFolder, kBaseFilter);
    // Cancelling the dialog leaves the current base and training untouched.
    if (!chosen) return;
    OpenChosenBase(ToStore(*chosen));
}

// A base chosen in the dialog, or named on the command line, which counts as choosing it there.
void Tf_main::OpenChosenBase(const std::string& path) {
    BaseFileName = path;
    AddRecentBase(BaseFileName);
    openbase();
    SendPlugMsg(PM_BASE_OPENED);
    RecordOpenedBase();
}

void Tf_main::AddRecentBase(const std::string& path) {
    int slot = 1;
    while (slot <= 5 && !RecentBases[slot].empty()) ++slot;
    // Only the first empty slot is used; with all five full the path is neither kept nor written
    // to the settings.
    if (slot > 5) return;
    RecentBases[slot] = path;
    // A path already in another slot still fills this slot in memory but gets no caption and no
    // settings entry.
    for (int other = 1; other <= 5; ++other)
        if (other != slot && RecentBases[other] == path) return;
    baseItems[slot - 1].caption = FromStore(FileNamePart(path));
    SettingsIni->WriteString(keys::kLastBases, keys::kBaseKeys[slot - 1], path);
}

void Tf_main::RecordOpenedBase() {
    // Checked, the path is stored only if its file exists, otherwise the earlier stored value
    // stays; unchecked, the flag is cleared and the stored path emptied.
    if (remopbase.checked) {
        SettingsIni->WriteBool(keys::kConfig, keys::kRememberBase, true);
        if (BaseFileExists(BaseFileName)) SettingsIni->WriteString(keys::kConfig, keys::kLastOpenedBase, BaseFileName);
    } else {
        SettingsIni->WriteBool(keys::kConfig, keys::kRememberBase, false);
        SettingsIni->WriteString(keys::kConfig, keys::kLastOpenedBase, "");
    }
}

}  // namespace qrv
