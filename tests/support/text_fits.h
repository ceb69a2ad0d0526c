#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace qrv::test {

// Every button, box, list and visible label of a window is as large as its text needs, once laid out, and
// no visible label is blank.
inline void ExpectEveryTextFits(const QWidget* window) {
    QApplication::processEvents();
    for (auto* check : window->findChildren<QCheckBox*>())
        EXPECT_GE(check->width(), check->sizeHint().width()) << check->text().toStdString();
    for (auto* button : window->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    for (auto* combo : window->findChildren<QComboBox*>())
        EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
    for (auto* box : window->findChildren<QGroupBox*>())
        EXPECT_LT(QFontMetrics(box->font()).horizontalAdvance(box->title()), box->width() - 16)
            << box->title().toStdString();
    for (auto* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        const bool wraps = label->wordWrap();
        EXPECT_GE(label->height(), wraps ? label->heightForWidth(label->width()) : label->sizeHint().height())
            << label->text().toStdString();
        EXPECT_GE(label->width(), wraps ? 0 : label->sizeHint().width()) << label->text().toStdString();
    }
}

}  // namespace qrv::test
