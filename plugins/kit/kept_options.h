#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace qrv::kit {

// A plug-in's options as its options file keeps them: read at the first need, saved at each change.
template <class Options>
class KeptOptions {
public:
    using Locate = std::function<std::filesystem::path()>;
    using Load = std::function<Options(const std::filesystem::path&)>;
    using Save = std::function<std::optional<std::string>(const std::filesystem::path&, const Options&)>;

    // `file` is asked once, at the first need.
    KeptOptions(Locate file, Load load, Save save)
        : file_(std::move(file)), load_(std::move(load)), save_(std::move(save)) {}

    Options& Get() {
        if (!options_) options_ = load_(Path());
        return *options_;
    }

    // Takes the options and saves them; why they are not saved, if they are not (they hold for the run).
    std::optional<std::string> Change(const Options& options) {
        options_ = options;
        return save_(Path(), *options_);
    }

    // Saves the options as they are now, changed through Get.
    std::optional<std::string> Store() { return save_(Path(), Get()); }

private:
    const std::filesystem::path& Path() {
        if (!path_) path_ = file_();
        return *path_;
    }

    Locate file_;
    Load load_;
    Save save_;
    std::optional<std::filesystem::path> path_;
    std::optional<Options> options_;
};

}  // namespace qrv::kit
