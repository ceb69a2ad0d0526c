/*
 * Forwards to the platform's field escaping, so plug-in files share its format.
 */
#include "kit/escaped_field.h"

#include "platform/escaped_field.h"

namespace qrv::kit {

std::string EscapeField(std::string_view text) {
    return qrv::EscapeField(text);
}

std::optional<std::string> UnescapeField(std::string_view text) {
    return qrv::UnescapeField(text);
}

}  // namespace qrv::kit
