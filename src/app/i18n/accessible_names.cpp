#include "app/main_form.h"
#include "i18n/text_ids.h"

namespace qrv {

namespace {

// A field is named by its label, without the colon that leads the eye to the field.
std::u16string NameFromLabel(const Control& label) {
    std::u16string name = label.text;
    while (!name.empty() && (name.back() == u':' || name.back() == u' ')) name.pop_back();
    return name;
}

}  // namespace

// The controls whose caption does not say what they are: the fields and lists named by their labels,
// the arrows of the number fields. Run after every change of language, with the captions in place.
void Tf_main::AssignAccessibleNames() {
    const std::pair<Control*, const Control*> labelled[] = {{&iword, &lbl_iword},       {&chafter, &chafterlbl},
                                                            {&chafter_ud, &chafterlbl}, {&hidetrtime, &hidetr},
                                                            {&hidetr_ud, &hidetr},      {&langch, &langs}};
    for (auto [control, label] : labelled) control->accessibleName = NameFromLabel(*label);
    pluglist.accessibleName = LanguageText(text::kPluginsPage);
    for (Control* upDown : {&chafter_ud, &hidetr_ud})
        upDown->arrowNames = {LanguageText(text::kIncreaseArrow), LanguageText(text::kDecreaseArrow)};
    // The hints of the number fields sit on their labels; a screen reader hears them on the fields.
    chafter.accessibleDescription = chafter_ud.accessibleDescription = chafterlbl.hint;
    hidetrtime.accessibleDescription = hidetr_ud.accessibleDescription = hidetr.hint;
    spokenLetters_ = SpokenLetters();
    cellNamer_ = LetterCellNamer(spokenLetters_);
}

SpokenLetterTexts Tf_main::SpokenLetters() const {
    return {LanguageText(text::kWrongLetter),      LanguageText(text::kWrongLetters),
            LanguageText(text::kExtraLetter),      LanguageText(text::kExtraLetters),
            LanguageText(text::kAndWord),          LanguageText(text::kRightLetterCell),
            LanguageText(text::kWrongLetterCell),  LanguageText(text::kExtraLetterCell),
            LanguageText(text::kMissingLetterCell)};
}

}  // namespace qrv
