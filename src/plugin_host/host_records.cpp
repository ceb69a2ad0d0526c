/*
 * Converts the host's plain structs into the SDK's records with OLE strings, keeping one live
 * record of each kind and handing it out by reference. A string field is reallocated only when its
 * text actually changes. A replaced string is freed at once when no delivery is running, or parked
 * in retired_ while deliveries_ is above zero and freed when the outermost delivery ends. The
 * destructor frees every string field the records own, plus anything still parked.
 */
#include "plugin_host/host_records.h"

#include "plugin_host/ole_string.h"

namespace qrv {

namespace {

// The SDK's flags are bytes, 1 for on and 0 for off.
uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

HostRecords::~HostRecords() {
    // The TTrOptions records are left out because Fill never sets their BasePath, so they own no
    // strings.
    for (QRV_BSTR* field : {&info_.BaseName, &info_.BasePath, &info_.Word, &info_.Translation, &info_.Answer,
                            &info_.Clock, &bases_.Base1, &bases_.Base2, &bases_.Base3, &bases_.Base4, &bases_.Base5})
        SysFreeString(*field);
    for (QRV_BSTR text : retired_) SysFreeString(text);
}

const TTrInfo& HostRecords::FillTrInfo(const TrInfo& info) {
    // Unchanged texts keep their pointer, so a plug-in holding the previous record still finds the
    // same string.
    Assign(info_.BaseName, info.baseName);
    Assign(info_.BasePath, info.basePath);
    Assign(info_.Word, info.word);
    Assign(info_.Translation, info.translation);
    Assign(info_.Answer, info.answer);
    Assign(info_.Clock, info.clock);
    info_.Active = Flag(info.active);
    info_.AnswerRight = Flag(info.answerRight);
    info_.Position = info.position;
    info_.EntryCount = info.entryCount;
    info_.EntryIndex = info.entryIndex;
    info_.CorrectWords = info.correctWords;
    info_.IncorrectWords = info.incorrectWords;
    info_.CorrectLetters = info.correctLetters;
    info_.IncorrectLetters = info.incorrectLetters;
    return info_;
}

const TTrOptions& HostRecords::FillTrOptions(const TrOptions& options) {
    return Fill(options_, options);
}

const TTrOptions& HostRecords::FillAskedTrOptions(const TrOptions& options) {
    return Fill(askedOptions_, options);
}

// Shared by both options records. BasePath and FinishLocked are never written, so they keep their
// zero initial values.
const TTrOptions& HostRecords::Fill(TTrOptions& record, const TrOptions& options) {
    record.ShowLocked = Flag(options.showLocked);
    record.RememberBase = Flag(options.rememberBase);
    record.BlockNotices = Flag(options.blockNotices);
    record.Statistics = Flag(options.statistics);
    return record;
}

const TAnswerCheck& HostRecords::FillAnswerCheck(const AnswerCheck& check) {
    answerCheck_.EntryIndex = check.entryIndex;
    switch (check.verdict) {
        case AnswerCheck::Verdict::Wrong: answerCheck_.Verdict = QRV_VERDICT_WRONG; break;
        case AnswerCheck::Verdict::Exact: answerCheck_.Verdict = QRV_VERDICT_EXACT; break;
        case AnswerCheck::Verdict::ByRules: answerCheck_.Verdict = QRV_VERDICT_BY_RULES; break;
    }
    answerCheck_.Shown = Flag(check.shown);
    return answerCheck_;
}

// For example, names {"a", "", "c", "", ""} update only Base1 and Base3. Base2 keeps whatever an
// earlier call stored there.
TBases& HostRecords::FillBases(const std::array<std::u16string, 5>& names) {
    QRV_BSTR* fields[] = {&bases_.Base1, &bases_.Base2, &bases_.Base3, &bases_.Base4, &bases_.Base5};
    for (size_t n = 0; n < names.size(); ++n)
        if (!names[n].empty()) Assign(*fields[n], names[n]);
    return bases_;
}

void HostRecords::EndDelivery() {
    // Only the outermost end frees anything. With Begin, Begin, End, End, the count goes 1, 2, 1,
    // 0, and the strings parked during both calls are freed at the last End.
    if (--deliveries_ > 0) return;
    for (QRV_BSTR text : retired_) SysFreeString(text);
    retired_.clear();
}

void HostRecords::Assign(QRV_BSTR& field, std::u16string_view text) {
    // A null field and an empty text both read as empty, so clearing an already empty field does
    // nothing.
    if (FromOle(field) == text) return;
    // Allocating comes before releasing. If AllocOle throws std::bad_alloc, the field still holds
    // its old string.
    QRV_BSTR fresh = AllocOle(text);
    Release(field);
    field = fresh;
}

void HostRecords::Release(QRV_BSTR text) {
    if (!text) return;
    if (deliveries_ > 0)
        retired_.push_back(text);
    else
        SysFreeString(text);
}

}  // namespace qrv
