/*
 * Records each handler as a binding appended in registration order, and nothing is ever replaced.
 * Registering the same control and kind twice keeps both bindings in Bindings(), while Find
 * returns the first one.
 */
#include "platform/events.h"

#include <algorithm>

namespace qrv {

EventBinding& EventTable::Add(Control& control, EventKind kind) {
    // Bindings live in a vector, so the reference returned here, and any pointer from Find, stays
    // valid only until the next binding is added.
    EventBinding& binding = bindings_.emplace_back();
    binding.control = &control;
    binding.kind = kind;
    return binding;
}

void EventTable::Click(Control& control, std::function<void()> handler) {
    Add(control, EventKind::Click).action = std::move(handler);
}

void EventTable::Change(Control& edit, std::function<void()> handler) {
    // The handler is copied into onChange before it is moved into the binding. The reverse order
    // would leave onChange holding a moved-from function.
    edit.onChange = handler;
    Add(edit, EventKind::Change).action = std::move(handler);
}

void EventTable::Select(Control& list, std::function<void()> handler) {
    Add(list, EventKind::Select).action = std::move(handler);
}

void EventTable::KeyDown(Control& control, std::function<void(int)> handler) {
    Add(control, EventKind::KeyDown).keyDown = std::move(handler);
}

void EventTable::KeyPress(Control& edit, std::function<bool(char16_t)> handler) {
    Add(edit, EventKind::KeyPress).keyPress = std::move(handler);
}

void EventTable::KeyPreview(Control& window, std::function<bool(int)> handler) {
    Add(window, EventKind::KeyPreview).keyPreview = std::move(handler);
}

void EventTable::ContextMenu(Control& control, std::function<void(ScreenPoint)> handler) {
    Add(control, EventKind::ContextMenu).contextMenu = std::move(handler);
}

void EventTable::Menu(Control& control, const MenuItem& item, std::function<void()> handler) {
    EventBinding& binding = Add(control, EventKind::MenuItem);
    // Only the item's address is kept, so the MenuItem must outlive this table.
    binding.item = &item;
    binding.action = std::move(handler);
}

void EventTable::Close(Control& window, std::function<void()> handler) {
    Add(window, EventKind::Close).action = std::move(handler);
}

const EventBinding* EventTable::Find(const Control& control, EventKind kind) const {
    const auto found = std::find_if(bindings_.begin(), bindings_.end(), [&](const EventBinding& binding) {
        return binding.control == &control && binding.kind == kind;
    });
    return found == bindings_.end() ? nullptr : &*found;
}

}  // namespace qrv
