#include "kit/host.h"

#include "i18n/locale_language.h"
#include "i18n/pack_language.h"
#include "kit/bstr.h"
#include "platform/ini_file.h"
#include "platform/program_files.h"
#include "platform/settings_keys.h"
#include "platform/text.h"

namespace qrv::kit {

Host::Host(IQRVCore* core) : core_(core) {
    core_->lpVtbl->AddRef(core_);
}

Host::~Host() {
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

void Host::NoteOptions(const TTrOptions& sent) {
    // Sent, Statistics is 0 when the counters show.
    sent_ = Options{sent.RememberBase == 1, sent.BlockNotices == 1, sent.Statistics != 1};
}

Host::Options Host::CurrentOptions() const {
    return sent_ ? *sent_ : SavedOptions();
}

// Before the host sends any options (it does so only when they are applied), the saved ones are the
// options in force. A missing or unreadable key counts as on, as the program reads it.
Host::Options Host::SavedOptions() const {
    const IniFile settings(ProgramFolder() / kSettingsFile);
    return {settings.ReadBool(keys::kConfig, keys::kRememberBase, true),
            settings.ReadBool(keys::kConfig, keys::kBlockNotices, true),
            settings.ReadBool(keys::kConfig, keys::kOrthographyStats, true)};
}

}  // namespace qrv::kit
