#pragma once
#include <QStyledItemDelegate>

namespace qrv {

// List rows of one fixed height, as the forms' owner-measured list boxes have them.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(int height, QObject* parent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int height_;
};

}  // namespace qrv
