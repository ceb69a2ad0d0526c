#include "app/main_form.h"

namespace qrv {

// Every event of the window and the handler it runs, page by page; the front end connects exactly these.
void Tf_main::WireEvents() {
    const auto call = [this](void (Tf_main::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    events_.KeyPreview(f_main, [this](int key) { return FormKeyDown(key); });
    events_.Close(f_main, call(&Tf_main::FormClose));

    events_.Click(basech, call(&Tf_main::basechClick));
    events_.ContextMenu(basech, [this](ScreenPoint point) { basechContextMenu(point); });
    events_.Click(advstats, call(&Tf_main::advstatsClick));
    events_.Click(editorbtn, call(&Tf_main::editorbtnClick));
    events_.Menu(word, copytobuf_w, call(&Tf_main::copytobuf_wClick));
    events_.Menu(trword, copytobuf_t, call(&Tf_main::copytobuf_tClick));
    events_.Click(showbtn, call(&Tf_main::showbtnClick));
    events_.Change(iword, call(&Tf_main::iwordChange));
    events_.KeyDown(iword, [this](int key) { iwordKeyDown(key); });
    events_.KeyPress(iword, [this](char16_t ch) { return iwordKeyPress(ch); });
    events_.Click(okbtn, call(&Tf_main::okbtnClick));
    events_.Click(resetbtn, call(&Tf_main::resetbtnClick));
    events_.Click(fintrain, call(&Tf_main::fintrainClick));
    events_.Click(updcheck, call(&Tf_main::updcheckClick));

    events_.Click(auchword, call(&Tf_main::auchwordClick));
    events_.KeyPress(chafter, [this](char16_t ch) { return chafterKeyPress(ch); });
    events_.KeyPress(hidetrtime, [this](char16_t ch) { return hidetrtimeKeyPress(ch); });
    events_.Click(ok_setbtn, call(&Tf_main::ok_setbtnClick));
    events_.Click(set_defbtn, call(&Tf_main::set_defbtnClick));

    events_.Click(load_plug, call(&Tf_main::load_plugClick));

    events_.Click(lbl_url, call(&Tf_main::lbl_urlClick));
}

// A timer that fires after the program ended does nothing; an error in its handler is shown like any other.
void Tf_main::AttachTimers() {
    const std::pair<Timer*, void (Tf_main::*)()> handlers[] = {
        {&Timer2, &Tf_main::Timer2Timer}, {&Timer3, &Tf_main::Timer3Timer}, {&Timer4, &Tf_main::Timer4Timer},
        {&Timer5, &Tf_main::Timer5Timer}, {&Timer6, &Tf_main::Timer6Timer}, {&Timer7, &Tf_main::Timer7Timer},
        {&Timer8, &Tf_main::Timer8Timer}, {&Timer9, &Tf_main::Timer9Timer},
    };
    for (auto [timer, handler] : handlers) {
        timer->OnTimer = [this, handler] {
            if (!ended_) Guarded([this, handler] { (this->*handler)(); });
        };
        timer->AttachTo(env_.timers);
    }
}

}  // namespace qrv
