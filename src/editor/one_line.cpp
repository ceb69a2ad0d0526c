/*
 * Walks the message's bytes once, turning each run of control bytes, spaces or DEL into one space
 * and dropping leading ones; it stops with "…" once `longest` bytes are kept.
 */
#include "editor/one_line.h"

namespace qrv::editor {

std::string OneLine(std::string_view message, size_t longest) {
    std::string line;
    for (const char c : message) {
        // The length is checked before each further byte, so a message of exactly `longest` kept
        // bytes gets no "…".
        if (line.size() >= longest) return line + "…";
        const bool blank = static_cast<unsigned char>(c) <= 0x20 || c == '\x7f';
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace qrv::editor
