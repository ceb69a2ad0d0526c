/*
 * Each function forwards its argument unchanged to the platform helper it names and returns that
 * result; the kit adds no conversion of its own.
 */
#include "kit/text_conversion.h"

#include "platform/text.h"

namespace qrv::kit {

std::string Utf8(std::u16string_view text) {
    return ToStore(text);
}

std::u16string Utf16(std::string_view utf8) {
    return FromStore(utf8);
}

char16_t FoldCase(char16_t unit) {
    return qrv::FoldCase(unit);
}

std::u16string Decimal(long long value) {
    return IntToText(value);
}

std::string FileNamePart(std::string_view path) {
    return qrv::FileNamePart(path);
}

}  // namespace qrv::kit
