// A plug-in on the Quorvel plug-in kit: it greets when switched on, and at the end of each pass says in the
// service bar how many answers were right, in the program's language. The kit turns the C contract into the
// virtual handlers below, keeps the language and the description in step, and no exception leaves a call.
//
// Built against the installed SDK and kit with one command, then put beside the program's plug-ins:
//
//   g++ -shared -fPIC tally_plugin.cpp $(pkg-config --cflags --libs quorvel-kit) -o tally.so

#include <string>
#include <string_view>

#include "kit/plugin.h"
#include "kit/text_conversion.h"
#include "kit/texts.h"
#include "u_plug_msg.h"

namespace {

using qrv::kit::Text;

constexpr Text kName{u"Tally", u"Счёт"};
constexpr Text kAuthor{u"A plug-in author", u"Автор плагина"};
constexpr Text kDescription{u"Says how many answers of a pass were right", u"Говорит, сколько ответов верны"};
constexpr Text kHello{u"Tally is counting", u"Счёт ведётся"};
constexpr Text kTally{u"%1 of %2 right", u"Верно %1 из %2"};

class TallyPlugin : public qrv::kit::Plugin {
public:
    explicit TallyPlugin(IQRVCore* core) : Plugin(core, {kName, kAuthor, kDescription}) {}

protected:
    void OnMessage(int32_t code) override {
        if (code == PM_PLUGIN_START) GetHost().ShowText(In(kHello), QRV_COLOR_GREEN);
        // The statistics window opens after this; the text waits until it is closed.
        if (code == PM_BASE_DONE)
            GetHost().ShowLastingText(
                qrv::kit::Format(In(kTally), {qrv::kit::Decimal(right_), qrv::kit::Decimal(right_ + wrong_)}),
                QRV_COLOR_BLUE);
    }

    // The counters of the pass, as each entry state tells them.
    void OnTrInfo(const TTrInfo& info) override {
        right_ = info.CorrectWords;
        wrong_ = info.IncorrectWords;
    }

private:
    std::u16string_view In(const Text& text) const { return qrv::kit::Pick(text, Language()); }

    int32_t right_ = 0, wrong_ = 0;
};

}  // namespace

QRV_KIT_EXPORT_PLUGIN(TallyPlugin)
