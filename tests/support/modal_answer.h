#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qrv::test {

// Answers the next modal widget or pop-up once the shell's call has opened it; closes it if the answer
// did not, so that a failing check cannot leave the test waiting.
template <class Answer>
void WhenOpened(Answer answer) {
    QTimer::singleShot(0, qApp, [answer] {
        QPointer<QWidget> open =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        ASSERT_NE(open, nullptr);
        answer(open.data());
        if (open && open->isVisible()) open->close();
    });
}

}  // namespace qrv::test
