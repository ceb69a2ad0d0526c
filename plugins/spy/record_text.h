#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "u_plug_info.h"

namespace qrv::spy {

// One line of the log per field: its name as the SDK spells it, and its value.
using Fields = std::vector<std::pair<std::string, std::string>>;

// One entry of the log: a call the spy received or a host service it tried, and the record it carried.
struct Record {
    std::string call;
    Fields fields;
};

// A string crossing the boundary as the log shows it: `null` for the null pointer (the empty string of
// the contract), otherwise its whole length in double quotes, UTF-8, with \" \\ \n \r \t \0 and \u{XXXX}
// for other control characters and lone surrogates, so that every code unit can be told apart.
std::string QuoteBstr(const QRV_OLECHAR* text);

// "7 PM_PLUGIN_START"; a code the SDK does not name reads "12345 (no such notification)".
std::string MessageText(int32_t code);
// "11 HC_CLEAR_ANSWER"; likewise for commands.
std::string CommandText(int32_t code);

Fields TrInfoFields(const TTrInfo& info);
Fields TrOptionsFields(const TTrOptions& options);
Fields PlugInfoFields(const TPlugInfo& info);
Fields BasesFields(const TBases& bases);
Fields ServiceTextFields(const TSvcTextInfo& text);

}  // namespace qrv::spy
