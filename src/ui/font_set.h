#pragma once

namespace qrv {

// The program draws with every font of the system, so that a character the window's own families lack is
// drawn with a system font that has it. Fontconfig's own start-up, which Qt would run, also parses every
// rule file of its template folder only to describe them to fc-conflist, an eighth of the program's
// start-up; this loads the system's configuration and fonts without that. Call before the QApplication.
void UseSystemFontSet();

}  // namespace qrv
