#include "ui/lazy_combo_box.h"

#include <QAbstractItemView>
#include <QEvent>

namespace qrv {

LazyComboBox::LazyComboBox(QWidget* parent) : QComboBox(parent) {}

void LazyComboBox::showPopup() {
    if (!listMade_) {
        listMade_ = true;
        // Made now, the list gets what the font changes it missed would have given it.
        QAbstractItemView* list = view();
        list->parentWidget()->setFont(font());
        list->doItemsLayout();
    }
    QComboBox::showPopup();
}

void LazyComboBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !listMade_) {
        QWidget::changeEvent(event);  // what QComboBox adds is for its list, which is not made yet
        return;
    }
    QComboBox::changeEvent(event);
}

}  // namespace qrv
