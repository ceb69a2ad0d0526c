/*
 * A control adds itself to its parent's children when made and removes itself when destroyed, so
 * ControlTree's parent-first walk sees only living controls. Text changes raise onChange, and an
 * up-down mirrors its position into its buddy edit.
 */
#include "platform/controls.h"

#include <algorithm>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace qrv {

Control::Control(std::string controlName, ControlKind controlKind, Control* parentControl)
    : name(std::move(controlName)), kind(controlKind), parent(parentControl) {
    if (parent) parent->children.push_back(this);
}

Control::~Control() {
    if (parent) std::erase(parent->children, this);
}

void Control::SetText(std::u16string value) {
    // Setting the same text again raises no change event.
    if (value == text) return;
    text = std::move(value);
    if (onChange) onChange();
}

void Control::SetPosition(int value) {
    // With min 0 and max 100, 150 becomes 100 and the buddy shows "100", which raises the buddy's
    // change event if its text differed.
    position = std::clamp(value, min, max);
    if (buddy) buddy->SetText(IntToText(position));
}

int Control::UpDownPosition() {
    if (!buddy) return position;
    const auto shown = ParseIniInteger(ToStore(buddy->text));
    // Buddy text that is no number, or lies outside min to max, leaves the stored position as it
    // was.
    if (shown && *shown >= min && *shown <= max) position = *shown;
    return position;
}

std::u16string Control::ItemText() const {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size())) return {};
    return items[itemIndex];
}

void SetFont(Control& control, const char* family, int points) {
    control.font.family = family;
    control.font.points = points;
}

namespace {

void CollectTree(Control& control, std::vector<Control*>& out) {
    out.push_back(&control);
    for (Control* child : control.children) CollectTree(*child, out);
}

}  // namespace

std::vector<Control*> ControlTree(Control& root) {
    std::vector<Control*> all;
    CollectTree(root, all);
    return all;
}

}  // namespace qrv
