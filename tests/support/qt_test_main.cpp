#include <gtest/gtest.h>

#include <QApplication>

#include "ui/font_set.h"

// The Qt tests need one QApplication for the whole run; without a display they draw off screen.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qrv::UseSystemFontSet();  // the fonts the program draws with
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
