#pragma once
#include <string>
#include <string_view>

namespace qrv::editor {

// The text a field written in HTML shows, as one line of a base: tags removed (<br>, <div>, <p> and the
// other block tags become a space), character references decoded (&nbsp; a space), [sound:...] and
// images dropped, the contents of <script> and <style> left out, blanks squeezed to one space and trimmed.
std::u16string HtmlToText(std::u16string_view html);

}  // namespace qrv::editor
