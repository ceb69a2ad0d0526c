#pragma once

namespace qrv {

// Qt lists every font of the system before it draws its first text, hundreds on a desktop, and keeps them
// all in memory. The window draws with DejaVu alone (it stands in for Tahoma, MS Sans Serif and Lucida Sans
// Unicode), so the program's font set holds the DejaVu families only, under the system's own rules and
// caches. Without DejaVu the system's whole set stays. Call before the QApplication is made.
void UseDejaVuFontSet();

}  // namespace qrv
