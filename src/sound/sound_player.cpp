#include "sound/sound_player.h"

#include <dlfcn.h>
#include <gst/gst.h>  // declarations only: the library is loaded at the first sound

#include <cstdlib>
#include <map>

namespace qrv::sound {

namespace {

constexpr const char* kGstreamerLibrary = "libgstreamer-1.0.so.0";

// How long a sound may take to start (found, decoded, its output opened) before Play gives up waiting and
// lets it start on its own: a file on the disk takes milliseconds.
constexpr GstClockTime kStartWait = GST_SECOND;

// playbin's flags: audio, with its own volume; no video, subtitles or visualisation.
constexpr int kAudioOnly = (1 << 1) | (1 << 4);

// The entry points of GStreamer (and the GLib functions it brings) that playing a file needs.
struct GstApi {
    decltype(&gst_init_check) init_check = nullptr;
    decltype(&gst_element_factory_make) factory_make = nullptr;
    decltype(&gst_element_set_state) set_state = nullptr;
    decltype(&gst_element_get_state) get_state = nullptr;
    decltype(&gst_element_get_bus) get_bus = nullptr;
    decltype(&gst_bus_pop_filtered) pop_filtered = nullptr;
    decltype(&gst_message_parse_error) parse_error = nullptr;
    decltype(&gst_mini_object_unref) mini_object_unref = nullptr;
    decltype(&gst_object_unref) object_unref = nullptr;
    decltype(&gst_filename_to_uri) filename_to_uri = nullptr;
    decltype(&g_object_set) object_set = nullptr;
    decltype(&g_error_free) error_free = nullptr;
    decltype(&g_free) free = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

bool FindAll(void* library, GstApi& api) {
    return Find(library, "gst_init_check", api.init_check) &&
           Find(library, "gst_element_factory_make", api.factory_make) &&
           Find(library, "gst_element_set_state", api.set_state) &&
           Find(library, "gst_element_get_state", api.get_state) && Find(library, "gst_element_get_bus", api.get_bus) &&
           Find(library, "gst_bus_pop_filtered", api.pop_filtered) &&
           Find(library, "gst_message_parse_error", api.parse_error) &&
           Find(library, "gst_mini_object_unref", api.mini_object_unref) &&
           Find(library, "gst_object_unref", api.object_unref) &&
           Find(library, "gst_filename_to_uri", api.filename_to_uri) && Find(library, "g_object_set", api.object_set) &&
           Find(library, "g_error_free", api.error_free) && Find(library, "g_free", api.free);
}

struct Loaded {
    const GstApi* api = nullptr;
    std::string failure;
};

// GStreamer, loaded and initialised once for the process and never unloaded (its plug-ins keep threads
// and global state). A failure is not kept: a GStreamer installed meanwhile is found at the next sound.
Loaded LoadGstreamer() {
    static std::optional<GstApi> loaded;
    if (loaded) return {&*loaded, {}};
    void* library = ::dlopen(kGstreamerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = ::dlerror();
        return {nullptr, std::string("GStreamer cannot be loaded: ") + (error ? error : kGstreamerLibrary)};
    }
    GstApi api;
    if (!FindAll(library, api)) return {nullptr, std::string(kGstreamerLibrary) + " lacks an entry point"};
    GError* error = nullptr;
    if (!api.init_check(nullptr, nullptr, &error)) {
        std::string failure = std::string("GStreamer cannot start: ") + (error ? error->message : "");
        if (error) api.error_free(error);
        return {nullptr, failure};
    }
    loaded = api;
    return {&*loaded, {}};
}

// GStreamer's words are one line already, mostly; a line break would break the one line of a notice.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

}  // namespace

struct SoundPlayer::Pipeline {
    const GstApi& api;
    GstElement* playbin;

    ~Pipeline() {
        api.set_state(playbin, GST_STATE_NULL);
        api.object_unref(playbin);
    }

    // The error a failed start posted, in GStreamer's words.
    std::string Failure() const {
        GstBus* bus = api.get_bus(playbin);
        GstMessage* message = api.pop_filtered(bus, GST_MESSAGE_ERROR);
        api.object_unref(bus);
        if (!message) return "GStreamer cannot play it";
        GError* error = nullptr;
        gchar* debug = nullptr;
        api.parse_error(message, &error, &debug);
        std::string failure = error && error->message ? error->message : "GStreamer cannot play it";
        if (error) api.error_free(error);
        api.free(debug);
        api.mini_object_unref(GST_MINI_OBJECT_CAST(message));
        return OneLine(failure);
    }
};

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() = default;

std::optional<std::string> SoundPlayer::Play(const std::filesystem::path& file) {
    Stop();
    const Loaded gst = LoadGstreamer();
    if (!gst.api) return gst.failure;
    const GstApi& api = *gst.api;
    if (!pipeline_) {
        GstElement* playbin = api.factory_make("playbin", nullptr);
        if (!playbin) return "GStreamer has no playbin (the package gstreamer1.0-plugins-base)";
        api.object_set(playbin, "flags", kAudioOnly, nullptr);
        if (const char* sinkFile = std::getenv(kTestSoundSinkVariable)) {
            GstElement* sink = api.factory_make("filesink", nullptr);
            if (sink) api.object_set(sink, "location", sinkFile, nullptr);
            if (sink) api.object_set(playbin, "audio-sink", sink, nullptr);
        }
        pipeline_.reset(new Pipeline{api, playbin});
    }
    gchar* uri = api.filename_to_uri(std::filesystem::absolute(file).c_str(), nullptr);
    if (!uri) return "GStreamer cannot name the file";
    api.object_set(pipeline_->playbin, "uri", uri, nullptr);
    api.free(uri);
    if (api.set_state(pipeline_->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ||
        api.get_state(pipeline_->playbin, nullptr, nullptr, kStartWait) == GST_STATE_CHANGE_FAILURE) {
        std::string failure = pipeline_->Failure();
        Stop();
        return failure;
    }
    return std::nullopt;
}

void SoundPlayer::Stop() {
    if (pipeline_) pipeline_->api.set_state(pipeline_->playbin, GST_STATE_NULL);
}

}  // namespace qrv::sound
