#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QWidget>

namespace qrv::test {

// Every accessible object of a window, as a screen reader walks it.
inline void Walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
    if (!node) return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i) Walk(node->child(i), visit);
}

inline bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::ComboBox:
        case QAccessible::List:
        case QAccessible::ListItem:
        case QAccessible::PageTab:
        case QAccessible::Link:
        case QAccessible::Table:
        case QAccessible::MenuItem:
        case QAccessible::Window:
        case QAccessible::Dialog: return true;
        default: return false;
    }
}

// The objects a user acts on that have no name, each as "role under parent's object name". A combo box's
// list and field are parts of it, which a screen reader names with the box, by the label it has.
inline std::vector<std::string> UnnamedControls(QWidget* window) {
    std::vector<std::string> unnamed;
    Walk(QAccessible::queryAccessibleInterface(window), [&unnamed](QAccessibleInterface* node) {
        if (!IsControl(node->role()) || !node->text(QAccessible::Name).trimmed().isEmpty()) return;
        if (node->parent() && node->parent()->role() == QAccessible::ComboBox) return;
        QObject* owner = node->object();
        for (QAccessibleInterface* up = node; !owner && up->parent(); up = up->parent()) owner = up->parent()->object();
        unnamed.push_back(std::to_string(node->role()) + " in " + (owner ? owner->objectName().toStdString() : "?"));
    });
    return unnamed;
}

}  // namespace qrv::test
