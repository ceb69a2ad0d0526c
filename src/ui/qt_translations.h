#pragma once
#include <memory>
#include <string>

class QTranslator;

namespace qrv {

// Qt's own texts (standard buttons, the file dialog) in the language of the loaded pack.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Cheap when the language is the one followed already.
    void Follow(const std::u16string& packName);

private:
    std::u16string followed_;
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace qrv
