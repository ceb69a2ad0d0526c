#pragma once
#include <cstdint>
#include <string_view>

#include "spy/call_log.h"
#include "u_plug_info.h"

namespace qrv::spy {

// Each tries one host service and logs the call with what came back, one level in from the call that
// tried it; whatever the host calls back meanwhile goes one level deeper still. A service that returns
// nothing is logged before it runs, so that what it sets off follows it.
void TryLanguage(IQRVCore* core, CallLog& log);
void TryPluginsPath(IQRVCore* core, CallLog& log);
void TryBases(IQRVCore* core, CallLog& log);
void TryServiceText(IQRVCore* core, CallLog& log, std::u16string_view text, int32_t colour, int32_t style);
void TryLockTraining(IQRVCore* core, CallLog& log, uint32_t lock);
void TryCommand(IQRVCore* core, CallLog& log, int32_t code);

}  // namespace qrv::spy
