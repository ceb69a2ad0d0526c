#pragma once
#include <array>
#include <string>
#include <vector>

#include "plugin_host/host_services.h"
#include "u_plug_info.h"

namespace qrv {

// The host's own records, refilled before each hand-over and handed out by address. A string replaced
// while a delivery is in progress is freed only when the outermost delivery returns: a plug-in that reads
// its record after a nested broadcast refilled it must not find freed strings.
class HostRecords {
public:
    HostRecords() = default;
    ~HostRecords();
    HostRecords(const HostRecords&) = delete;
    HostRecords& operator=(const HostRecords&) = delete;

    const TTrInfo& FillTrInfo(const TrInfo& info);
    const TTrOptions& FillTrOptions(const TrOptions& options);  // BasePath and FinishLocked stay empty
    // The same for a plug-in that asks (GetTrOptions), in a record of its own so that asking from inside a
    // broadcast changes nothing the broadcast handed out.
    const TTrOptions& FillAskedTrOptions(const TrOptions& options);
    const TAnswerCheck& FillAnswerCheck(const AnswerCheck& check);
    // Non-empty names replace their field; an empty one leaves what the field held.
    TBases& FillBases(const std::array<std::u16string, 5>& names);
    TBases& Bases() { return bases_; }

    // Brackets every call into a plug-in or the test module.
    void BeginDelivery() { ++deliveries_; }
    void EndDelivery();

private:
    static const TTrOptions& Fill(TTrOptions& record, const TrOptions& options);
    void Assign(QRV_BSTR& field, std::u16string_view text);
    void Release(QRV_BSTR text);

    TTrInfo info_{};
    TTrOptions options_{};
    TTrOptions askedOptions_{};
    TAnswerCheck answerCheck_{};
    TBases bases_{};
    int deliveries_ = 0;
    std::vector<QRV_BSTR> retired_;
};

}  // namespace qrv
