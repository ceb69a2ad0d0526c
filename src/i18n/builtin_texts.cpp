/*
 * Looks up a built-in English text by binary search over the table, which needs the table sorted
 * by increasing id; an id that is not there gives an empty view.
 */
#include "i18n/builtin_texts.h"

#include <algorithm>

namespace qrv {

std::u16string_view BuiltInEnglishText(int id) {
    const auto texts = BuiltInEnglishTexts();
    const auto found = std::lower_bound(texts.begin(), texts.end(), id,
                                        [](const BuiltInText& text, int wanted) { return text.id < wanted; });
    return found != texts.end() && found->id == id ? found->text : std::u16string_view();
}

}  // namespace qrv
