#include "app/main_form.h"

namespace qrv {

namespace {

// Colour and style codes shared by the program's notices and the plug-ins' texts.
void ApplyColourCode(Font& font, int32_t code) {
    switch (code) {
        case 0: font.colour = colour::Black; break;
        case 1: font.colour = colour::Blue; break;
        case 2: font.colour = colour::Red; break;
        case 3: font.colour = colour::Green; break;
        default: break;
    }
}

void ApplyStyleCode(Font& font, int32_t code) {
    if (code < 0 || code > 3) return;
    font.bold = code == 1;
    font.italic = code == 2;
    font.underline = code == 3;
}

}  // namespace

void Tf_main::ShowNotice(int textId, int32_t colourCode) {
    ProgramNotice = {LanguageText(textId), colourCode, 0};
    ShowProgramNotice();
}

void Tf_main::ShowProgramNotice() {
    if (ProgramNotice.text.empty()) return;
    servbar.text = ProgramNotice.text;
    ApplyNoticeFont(ProgramNotice.colour, ProgramNotice.style);
}

void Tf_main::ApplyNoticeFont(int32_t colourCode, int32_t styleCode) {
    ApplyColourCode(servbar.font, colourCode);
    ApplyStyleCode(servbar.font, styleCode);
}

}  // namespace qrv
