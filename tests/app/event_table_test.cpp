/*
 * Checks the trainer's event table from both sides: every enabled button or link label of the main
 * and statistics windows must have a click binding with an action, and every binding of the main
 * window must name one of its controls and carry at least one handler.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

bool Clickable(const Control& control) {
    return control.kind == ControlKind::Button || control.kind == ControlKind::LinkLabel;
}

void ExpectEveryEnabledButtonHasAClickHandler(const std::vector<Control*>& controls, const EventTable& events) {
    for (const Control* control : controls) {
        // Disabled controls and other kinds are skipped; a binding found without an action fails
        // just as a missing one does.
        if (!Clickable(*control) || !control->enabled) continue;
        const EventBinding* click = events.Find(*control, EventKind::Click);
        EXPECT_TRUE(click && click->action) << control->name << " can be clicked and does nothing";
    }
}

TEST(EventTable, EveryEnabledButtonOfBothWindowsRunsAHandler) {
    TrainerFixture f;
    const auto base = f.WriteBase("b.qrv", {{"cat", "[kæt]", "кошка"}});
    f.Start();
    // The buttons are checked with a base open.
    f.OpenThroughDialog(base);
    ExpectEveryEnabledButtonHasAClickHandler(f.Main().AllControls(), f.Main().Events());
    f.Stats().ShowRefilled();
    // ShowRefilled must leave savebtn enabled, or the check below would skip it.
    ASSERT_TRUE(f.Stats().savebtn.enabled);
    ExpectEveryEnabledButtonHasAClickHandler(f.Stats().AllControls(), f.Stats().Events());
}

TEST(EventTable, EveryEntryHasItsHandlerAndNamesAControlOfItsWindow) {
    TrainerFixture f;
    f.Start();
    const std::vector<Control*> controls = f.Main().AllControls();
    // Controls are compared by address, so a binding must point at the window's own control
    // object.
    const std::set<const Control*> ofTheWindow(controls.begin(), controls.end());
    for (const EventBinding& binding : f.Main().Events().Bindings()) {
        ASSERT_TRUE(ofTheWindow.count(binding.control));
        const bool handled =
            binding.action || binding.keyDown || binding.keyPreview || binding.keyPress || binding.contextMenu;
        EXPECT_TRUE(handled) << binding.control->name;
        // An item is set exactly when the binding's kind is MenuItem, and only then.
        EXPECT_EQ(binding.kind == EventKind::MenuItem, binding.item != nullptr) << binding.control->name;
    }
}

}  // namespace
}  // namespace qrv::test
