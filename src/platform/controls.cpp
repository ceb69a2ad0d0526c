#include "platform/controls.h"

#include <algorithm>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace qrv {

Control::Control(std::string controlName, ControlKind controlKind, Control* parentControl)
    : name(std::move(controlName)), kind(controlKind), parent(parentControl) {}

void Control::SetText(std::u16string value) {
    if (value == text) return;
    text = std::move(value);
    if (onChange) onChange();
}

void Control::SetPosition(int value) {
    position = std::clamp(value, min, max);
    if (buddy) buddy->SetText(IntToText(position));
}

int Control::UpDownPosition() {
    if (!buddy) return position;
    const auto shown = ParseIniInteger(ToStore(buddy->text));
    if (shown && *shown >= min && *shown <= max) position = *shown;
    return position;
}

std::u16string Control::ItemText() const {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size())) return {};
    return items[itemIndex];
}

}  // namespace qrv
