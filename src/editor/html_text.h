#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qrv::editor {

// The text a field written in HTML shows, as one line of a base: tags removed (<br>, <div>, <p> and the
// other block tags become a space), character references decoded, every named one by libxml2's table of
// HTML's names (&nbsp; a space), images and the contents of <script> and <style> left out, blanks squeezed
// to one space and trimmed. Anki's [sound:...] marks are taken out of the text; `sounds` receives their
// file names, in order. UTF-8 in and out.
std::string HtmlToText(std::string_view html, std::vector<std::string>* sounds = nullptr);

}  // namespace qrv::editor
