#include "kit/plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/bstr.h"
#include "support/program_folder.h"
#include "u_plug_msg.h"

namespace qrv::kit {
namespace {

namespace fs = std::filesystem;

// The program as a plug-in sees it: a language pack's name and a plug-ins folder, each call counted.
class StandInHost {
public:
    // The plugins path ends in a separator, so a file name can be appended to it directly.
    explicit StandInHost(fs::path programFolder) : pluginsPath_((programFolder / "Plugins/").u16string()) {}
    // Hands out the interface inside object_; since iface is Object's first member, the callbacks
    // can cast the pointer back to reach the owner.
    IQRVCore* Core() { return &object_.iface; }

    std::u16string language = u"English";
    int pathsAsked = 0;
    int references = 1;

private:
    struct Object {
        IQRVCore iface;
        StandInHost* owner;
    };
    // Valid only for a pointer that Core gave out, because it relies on iface sitting at the start
    // of Object.
    static StandInHost& Of(IQRVCore* self) { return *reinterpret_cast<Object*>(self)->owner; }
    static QRV_HRESULT QRV_STDCALL QueryInterface(IQRVCore*, const QRV_GUID*, void** object) {
        *object = nullptr;
        return QRV_E_NOINTERFACE;
    }
    // references starts at 1, so a plugin that balances each AddRef with a Release leaves it at 1
    // once it is gone.
    static uint32_t QRV_STDCALL AddRef(IQRVCore* self) { return ++Of(self).references; }
    static uint32_t QRV_STDCALL Release(IQRVCore* self) { return --Of(self).references; }
    // Frees whatever string the caller passed in before storing a new one in its place.
    static void QRV_STDCALL GetLanguage(QRV_BSTR* value, IQRVCore* self) {
        SysFreeString(*value);
        *value = ToBstr(Of(self).language);
    }
    // Counts each request, which lets a test tell whether the plugin caches the folder.
    static void QRV_STDCALL GetPluginsPath(QRV_BSTR* value, IQRVCore* self) {
        ++Of(self).pathsAsked;
        SysFreeString(*value);
        *value = ToBstr(Of(self).pluginsPath_);
    }
    // The calls below are stubs the tests never inspect; the two setters report success.
    static void QRV_STDCALL DoCommand(IQRVCore*, int32_t) {}
    static uint8_t QRV_STDCALL SetServiceText(IQRVCore*, const TSvcTextInfo*) { return 1; }
    static uint8_t QRV_STDCALL SetTrOptions(IQRVCore*, const TTrOptions*) { return 1; }
    static void QRV_STDCALL LockTraining(IQRVCore*, uint32_t) {}
    static TBases* QRV_STDCALL GetBases(IQRVCore*) { return nullptr; }
    // The entries must follow the order of IQRVCoreVtbl's slots, since the plugin calls through
    // them by position.
    static constexpr IQRVCoreVtbl kSlots = {QueryInterface, AddRef,         Release,      GetLanguage, GetPluginsPath,
                                            DoCommand,      SetServiceText, SetTrOptions, LockTraining, GetBases};

    std::u16string pluginsPath_;
    // Declared after pluginsPath_ and initialised with this, so each StandInHost owns its own
    // interface object.
    Object object_{{&kSlots}, this};
};

using Events = std::vector<std::string>;

// An options window whose destruction and each showing are recorded; a test sets open to false to
// act as the learner closing it.
struct Window : OptionsWindow {
    Window(Events& events, std::u16string language) : events(events), language(std::move(language)) {}
    ~Window() override { events.push_back("window gone"); }
    bool Visible() const override { return open; }
    void Show() override { events.push_back("shown"); }

    Events& events;
    std::u16string language;
    bool open = true;
};

// Says when the plug-in's own members go, for the order of the end.
struct Member {
    explicit Member(Events& events) : events(events) {}
    // Logs its destruction so a test can see when the plugin's own members are destroyed relative
    // to its window.
    ~Member() { events.push_back("member gone"); }
    Events& events;
};

constexpr Text kName{u"Sample", u"Образец"};

class SamplePlugin : public Plugin {
public:
    // Passes the name, author, description in both languages and version 2.5, which the
    // description test reads back as 25.
    SamplePlugin(IQRVCore* core, Events& events, bool hasWindow)
        : Plugin(core, {kName, {u"Quorvel", u"Quorvel"}, {u"Shows", u"Показывает"}, 2, 5}),
          events_(events),
          hasWindow_(hasWindow),
          member_(events) {}

    // Returns the current options window as a Window, or null when none has been made.
    Window* Shown() const { return OptionsWindowAs<Window>(); }
    fs::path File(std::string_view name) { return PluginsFile(name); }

protected:
    void OnMessage(int32_t code) override { events_.push_back("message " + std::to_string(code)); }
    void OnShowOptions() override { events_.push_back("options asked"); }
    void OnLanguageChanged() override { events_.push_back("language now " + std::string(Language().begin(), Language().end())); }
    // Returning null tells the base there is no window, so only OnShowOptions is called.
    std::unique_ptr<OptionsWindow> MakeOptionsWindow() override {
        if (!hasWindow_) return nullptr;
        events_.push_back("window made");
        return std::make_unique<Window>(events_, Language());
    }

private:
    Events& events_;
    bool hasWindow_;
    Member member_;
};

// Adds a built Russian language pack to the program folder so the plugin can switch to Russian
// texts.
struct KitPlugin : ::testing::Test {
    KitPlugin() { test::AddBuiltPack(folder.path, "Russian"); }

    SamplePlugin& Load(bool hasWindow = true) {
        // The plugin is created with new and freed only through the interface's Release, which
        // each test calls at the end.
        plugin = new SamplePlugin(host.Core(), events, hasWindow);
        return *plugin;
    }
    IQRVPlugin* Interface() { return plugin->Interface(); }
    std::u16string Name() { return FromBstr(Interface()->lpVtbl->GetPluginInfo(Interface())->Name); }
    void Send(int32_t code) { Interface()->lpVtbl->HandleMessage(Interface(), code); }
    void ShowOptions() { Interface()->lpVtbl->ShowOptions(Interface()); }

    test::ProgramFolder folder;
    StandInHost host{folder.path};
    Events events;
    SamplePlugin* plugin = nullptr;
};

TEST_F(KitPlugin, TheDescriptionFollowsTheLanguageAndOnlyAChangeIsTold) {
    host.language = u"Russian";
    Load();
    EXPECT_EQ(Name(), u"Образец");
    const TPlugInfo& info = *Interface()->lpVtbl->GetPluginInfo(Interface());
    EXPECT_EQ(FromBstr(info.Description), u"Показывает");
    EXPECT_EQ(info.VersionMajor * 10 + info.VersionMinor, 25);
    EXPECT_EQ(info.SdkMajor * 10 + info.SdkMinor, QRV_SDK_VERSION_MAJOR * 10 + QRV_SDK_VERSION_MINOR);

    // The language is still Russian here, so no language event is logged.
    Send(PM_OPTIONS_CHANGED);  // the same language
    host.language = u"English";
    // The language has changed, but the plugin checks it only on PM_OPTIONS_CHANGED, so the name
    // stays Russian.
    Send(PM_BASE_OPENED);  // not a time to look
    EXPECT_EQ(Name(), u"Образец");
    Send(PM_OPTIONS_CHANGED);
    EXPECT_EQ(Name(), u"Sample");
    // The language change is reported before the message that revealed it is passed on.
    EXPECT_EQ(events, (Events{"message " + std::to_string(PM_OPTIONS_CHANGED),
                              "message " + std::to_string(PM_BASE_OPENED), "language now English",
                              "message " + std::to_string(PM_OPTIONS_CHANGED)}));
    Interface()->lpVtbl->Release(Interface());
}

TEST_F(KitPlugin, TheOptionsWindowIsBroughtForwardWhileOpenAndMadeAfreshInTheLanguageOfNowOnceClosed) {
    Load();
    ShowOptions();
    Window* first = plugin->Shown();
    ASSERT_NE(first, nullptr);
    ShowOptions();
    EXPECT_EQ(plugin->Shown(), first);
    // While the window is open, a second request shows the same window without making a new one.
    EXPECT_EQ(events, (Events{"options asked", "window made", "shown", "options asked", "shown"}));

    events.clear();
    first->open = false;
    host.language = u"Russian";
    Send(PM_OPTIONS_CHANGED);
    ShowOptions();
    EXPECT_EQ(plugin->Shown()->language, u"Russian");
    // After the window is closed, the next request destroys it before making a new one in the
    // current language.
    EXPECT_EQ(events, (Events{"language now Russian", "message " + std::to_string(PM_OPTIONS_CHANGED),
                              "options asked", "window gone", "window made", "shown"}));
    events.clear();
    Interface()->lpVtbl->Release(Interface());
    EXPECT_EQ(events, (Events{"window gone", "member gone"}));  // the window may follow the plug-in's members
    // The plugin released every reference it took on the host.
    EXPECT_EQ(host.references, 1);
}

TEST_F(KitPlugin, APluginWithoutAWindowIsOnlyToldOfTheButton) {
    Load(false);
    ShowOptions();
    ShowOptions();
    EXPECT_EQ(plugin->Shown(), nullptr);
    // Without a window, each button press reaches only OnShowOptions.
    EXPECT_EQ(events, (Events{"options asked", "options asked"}));
    Interface()->lpVtbl->Release(Interface());
}

TEST_F(KitPlugin, ThePluginsFolderIsAskedOnceAtTheFirstNeed) {
    Load();
    const int atLoading = host.pathsAsked;
    EXPECT_EQ(plugin->File("mine.ini"), folder.path / "Plugins" / "mine.ini");
    EXPECT_EQ(plugin->File("mine.log"), folder.path / "Plugins" / "mine.log");
    // The folder may be requested while loading, so the count is measured from there: both file
    // paths together cost only one more request.
    EXPECT_EQ(host.pathsAsked, atLoading + 1);
    Interface()->lpVtbl->Release(Interface());
}

}  // namespace
}  // namespace qrv::kit
