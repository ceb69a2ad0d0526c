#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "i18n/pack_locale.h"

namespace qrv {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

void QtTranslations::Follow(const std::u16string& packName) {
    if (packName == followed_) return;
    followed_ = packName;
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    const std::string locale = PackLocaleName(packName);
    if (locale.empty()) return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(locale),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
}

}  // namespace qrv
