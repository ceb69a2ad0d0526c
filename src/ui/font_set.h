#pragma once

namespace qrv {

// Qt lists every font of the system before it draws its first text, hundreds on a desktop, and keeps them
// all in memory. The window draws with Liberation Sans (for Tahoma and MS Sans Serif) and DejaVu (for Lucida
// Sans Unicode and as the fallback), so the program's font set holds those families only, under the system's
// own rules and caches. Without them the system's whole set stays. Call before the QApplication is made.
void UseWindowFontSet();

}  // namespace qrv
