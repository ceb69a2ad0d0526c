// The yardstick of the start-up benchmark: a bare Qt Widgets window of the main window's size, shown the
// same way and ended the same way after its first paint.
#include <QApplication>
#include <QWidget>

#include "first_show.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("QRV 26"));
    window.setFixedSize(495, 406);
    new qrv::bench::QuitAfterFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
