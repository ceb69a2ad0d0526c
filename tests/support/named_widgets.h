#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace qrv::test {

// The widget a control became, by the control's name; a failed check when there is none.
template <class W>
W* FindNamed(const QWidget* window, const char* name) {
    W* widget = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Takes a page of the main window as a user does, with a click on its tab.
inline void ClickPageTab(const QWidget* window, int index) {
    QTabBar* bar = FindNamed<QTabWidget>(window, "pc")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

}  // namespace qrv::test
