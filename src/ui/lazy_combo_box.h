#pragma once
#include <QComboBox>

namespace qrv {

// A combo box whose drop-down list is made when it first drops down. QComboBox makes the list as soon as
// its font is set, which at start-up costs about a millisecond for a list nobody has asked to see.
class LazyComboBox : public QComboBox {
public:
    explicit LazyComboBox(QWidget* parent = nullptr);
    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool listMade_ = false;
};

}  // namespace qrv
