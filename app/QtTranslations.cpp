#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "platform/Bilingual.h"

namespace tr60 {

QtTranslations::~QtTranslations()
{
    remove();
}

void QtTranslations::remove()
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
}

bool QtTranslations::follow(const std::string& language)
{
    remove();
    if (language != kLanguageChineseTag)
        return true;
    if (!translator_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed_ = QCoreApplication::installTranslator(&translator_);
    return installed_;
}

} // namespace tr60
