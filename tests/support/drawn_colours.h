#pragma once
#include <QApplication>
#include <QColor>
#include <QPalette>

#include "platform/colour_contrast.h"

namespace qrv::test {

// The shade a model colour is drawn in on a background: its own, or the nearest of its hue that reads.
inline QColor DrawnOn(Rgb colour, Rgb background) {
    const Rgb shade = ReadableShade(colour, background);
    return QColor(shade.r, shade.g, shade.b);
}

// The same on the desktop's window colour, the background of every page and panel of the program's own.
inline QColor DrawnOnWindow(Rgb colour) {
    const QColor window = QApplication::palette().color(QPalette::Window);
    return DrawnOn(colour, {static_cast<uint8_t>(window.red()), static_cast<uint8_t>(window.green()),
                            static_cast<uint8_t>(window.blue())});
}

}  // namespace qrv::test
