/*
 * Shows the program's notices in the status bar servbar, with colour and style set from codes.
 * ShowNotice looks up a text by id. ShowNoticeText stores the text in ProgramNotice with the plain
 * style, and ShowProgramNotice paints whatever is stored, so the same notice can be painted again
 * later.
 */
#include "app/main_form.h"
#include "training/notice_codes.h"

namespace qrv {

namespace {

// Colour and style codes shared by the program's notices and the plug-ins' texts.
void ApplyColourCode(Font& font, int32_t code) {
    switch (code) {
        case notice::kBlack: font.colour = colour::Black; break;
        case notice::kBlue: font.colour = colour::Blue; break;
        case notice::kRed: font.colour = colour::Red; break;
        case notice::kGreen: font.colour = colour::Green; break;
        // Any other colour code leaves the font's colour as it was.
        default: break;
    }
}

void ApplyStyleCode(Font& font, int32_t code) {
    // Codes outside kPlain..kUnderline change nothing; inside, at most one flag is set, and a code
    // matching none of them clears all three.
    if (code < notice::kPlain || code > notice::kUnderline) return;
    font.bold = code == notice::kBold;
    font.italic = code == notice::kItalic;
    font.underline = code == notice::kUnderline;
}

}  // namespace

void Tf_main::ShowNotice(int textId, int32_t colourCode) {
    ShowNoticeText(LanguageText(textId), colourCode);
}

void Tf_main::ShowNoticeText(std::u16string text, int32_t colourCode) {
    ProgramNotice = {std::move(text), colourCode, notice::kPlain};
    ShowProgramNotice();
}

void Tf_main::ShowProgramNotice() {
    // An empty notice leaves the bar and its font as they are.
    if (ProgramNotice.text.empty()) return;
    servbar.text = ProgramNotice.text;
    ApplyNoticeFont(ProgramNotice.colour, ProgramNotice.style);
}

void Tf_main::ApplyNoticeFont(int32_t colourCode, int32_t styleCode) {
    ApplyColourCode(servbar.font, colourCode);
    ApplyStyleCode(servbar.font, styleCode);
}

}  // namespace qrv
