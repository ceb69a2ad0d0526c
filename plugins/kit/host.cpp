#include "kit/host.h"

#include "i18n/locale_language.h"
#include "i18n/pack_language.h"
#include "kit/bstr.h"
#include "platform/program_files.h"
#include "platform/text.h"

namespace qrv::kit {

namespace {

// One of the host's further interfaces, where the host has it.
template <class Interface>
Interface* AskFor(IQRVCore* core, const QRV_GUID& iid) {
    void* object = nullptr;
    return core->lpVtbl->QueryInterface(core, &iid, &object) == QRV_S_OK ? static_cast<Interface*>(object) : nullptr;
}

const QRV_GUID kCoreEx = QRV_IID_QRV_CORE_EX_INIT;
const QRV_GUID kAnswerCheck = QRV_IID_QRV_ANSWER_CHECK_INIT;

}  // namespace

Host::Host(IQRVCore* core)
    : core_(core),
      coreEx_(AskFor<IQRVCoreEx>(core, kCoreEx)),
      answerCheck_(AskFor<IQRVAnswerCheck>(core, kAnswerCheck)) {
    core_->lpVtbl->AddRef(core_);
}

Host::~Host() {
    if (answerCheck_) answerCheck_->lpVtbl->Release(answerCheck_);
    if (coreEx_) coreEx_->lpVtbl->Release(coreEx_);
    core_->lpVtbl->Release(core_);
}

std::u16string Host::Language() const {
    const std::optional<uint16_t> spoken = SpokenLanguageIn(ProgramFolder() / kLangsFolder, PackName());
    return spoken == kLangRussian ? u"Russian" : u"English";
}

std::u16string Host::PackName() const {
    OwnedBstr name;
    core_->lpVtbl->GetLanguage(name.Address(), core_);
    return FromBstr(name.Get());
}

std::filesystem::path Host::PluginsFolder() const {
    OwnedBstr folder;
    core_->lpVtbl->GetPluginsPath(folder.Address(), core_);
    return std::filesystem::path(ToStore(FromBstr(folder.Get())));
}

std::filesystem::path Host::ProgramFolder() const {
    return PluginsFolder().parent_path().parent_path();  // the path ends in "Plugins/"
}

void Host::ShowText(std::u16string_view text, int32_t colour, int32_t style) {
    OwnedBstr copy(text);
    const TSvcTextInfo notice{copy.Get(), colour, style};
    core_->lpVtbl->SetServiceText(core_, &notice);
}

void Host::ShowLastingText(std::u16string_view text, int32_t colour, int32_t style) {
    if (!coreEx_) return ShowText(text, colour, style);
    OwnedBstr copy(text);
    const TSvcTextInfo notice{copy.Get(), colour, style};
    coreEx_->lpVtbl->SetLastingServiceText(coreEx_, &notice);
}

void Host::Command(int32_t code) {
    core_->lpVtbl->DoCommand(core_, code);
}

void Host::OpenBase(const std::filesystem::path& base) {
    OwnedBstr path(FromStore(base.string()));
    const Options options = CurrentOptions();
    TTrOptions record{};
    record.BasePath = path.Get();
    record.RememberBase = options.rememberBase ? 1 : 0;
    record.BlockNotices = options.blockNotices ? 1 : 0;
    record.Statistics = options.statisticsShown ? 1 : 0;
    core_->lpVtbl->SetTrOptions(core_, &record);
}

std::optional<TAnswerCheck> Host::LastAnswerCheck() const {
    if (!answerCheck_) return std::nullopt;
    const TAnswerCheck* check = answerCheck_->lpVtbl->GetAnswerCheck(answerCheck_);
    if (!check) return std::nullopt;
    return *check;
}

void Host::NoteOptions(const TTrOptions& sent) {
    // Sent, Statistics is 0 when the counters show.
    sent_ = Options{sent.RememberBase == 1, sent.BlockNotices == 1, sent.Statistics != 1};
}

// The host tells the options only when they are applied: a host that can be asked is asked; an older one's
// options are those it sent last, or before it sent any, the program's own defaults (every option on).
Host::Options Host::CurrentOptions() const {
    if (coreEx_) {
        const TTrOptions* asked = coreEx_->lpVtbl->GetTrOptions(coreEx_);
        if (asked) return {asked->RememberBase == 1, asked->BlockNotices == 1, asked->Statistics != 1};
    }
    return sent_.value_or(Options{});
}

}  // namespace qrv::kit
