// Qt's own texts (the buttons of message boxes, the file dialogs, the
// overwrite question) in the interface language, from the catalogues
// Debian ships in qt6-translations-l10n. English is Qt's built-in text.
#pragma once

#include <QTranslator>

#include <string>

namespace tr60 {

class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs Qt's catalogue for `language` ("zh-CN" or "en-US") in place
    // of the previous one. False when the catalogue is missing: Qt's texts
    // then stay English.
    bool follow(const std::string& language);

private:
    void remove();

    QTranslator translator_;
    bool installed_ = false;
};

} // namespace tr60
