#include "ui/row_height_delegate.h"

namespace qrv {

RowHeightDelegate::RowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
}

}  // namespace qrv
