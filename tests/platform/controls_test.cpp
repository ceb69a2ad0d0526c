/*
 * Tests ControlTree, which lists a control and all its descendants depth first. A parent comes
 * before its children, and siblings come in the order they were made. A destroyed control no
 * longer appears under its parent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls.h"

namespace qrv {
namespace {

std::vector<std::string> NamesOf(const std::vector<Control*>& controls) {
    std::vector<std::string> names;
    for (const Control* control : controls) names.push_back(control->name);
    return names;
}

TEST(ControlTree, ParentsComeBeforeChildrenAndSiblingsKeepTheirOrder) {
    Control window{"window", ControlKind::Page};
    Control box{"box", ControlKind::GroupBox, &window};
    Control first{"first", ControlKind::Button, &box};
    Control label{"label", ControlKind::Label, &window};
    Control second{"second", ControlKind::Button, &box};
    // label was made after box's children, yet it comes last because it is box's later sibling and
    // box's whole subtree is listed first.
    EXPECT_EQ(NamesOf(ControlTree(window)), (std::vector<std::string>{"window", "box", "first", "second", "label"}));
    EXPECT_EQ(NamesOf(ControlTree(box)), (std::vector<std::string>{"box", "first", "second"}));
}

TEST(ControlTree, AControlGoneLeavesItsParent) {
    Control window{"window", ControlKind::Page};
    auto passing = std::make_unique<Control>("passing", ControlKind::Label, &window);
    Control kept{"kept", ControlKind::Label, &window};
    // Destroying passing while window lives must remove it from window's children.
    passing.reset();
    EXPECT_EQ(NamesOf(ControlTree(window)), (std::vector<std::string>{"window", "kept"}));
}

}  // namespace
}  // namespace qrv
