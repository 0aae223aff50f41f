// CTR51DialogBkLightSettings: the keyboard picture with every key framed in
// its backlight colour. The user picks a colour for one key, for all keys or
// for a group (the multi-key colour dialog), or makes every key dark; then
// keeps the result ("OK"), keeps it and writes it to the keyboard
// ("Program"), or throws it away ("Cancel", close, Enter, Escape).
//
// All editing happens on a working copy of the colour table; only "OK" and
// "Program" put it into the configuration.
#pragma once

#include "app/Application.h"
#include "app/SkinnedWindow.h"
#include "model/BacklightColourTable.h"

namespace tr60 {

inline constexpr int kBacklightElementCount = 98;

namespace backlightid {
inline constexpr int kClose = 88, kDefault = 90, kProgram = 91, kCancel = 92, kOk = 94, kSetAll = 95,
                     kMultiKey = 97;
} // namespace backlightid

class CTR51DialogBkLightSettings final : public SkinnedWindow {
public:
    CTR51DialogBkLightSettings(const DialogContext& context, QWidget* parent = nullptr);

    const BacklightColourTable& working() const { return working_; }
    // How often the window asked to be repainted after an edit (tests).
    int repaints() const { return repaints_; }

protected:
    void elementClicked(int identifier) override;
    void paintUnder(QPainter& painter, const SkinElement& element) override;

private:
    void fillElements();
    void pickKeyColour(int key);
    void setAll();
    void multiKey();
    void program();
    void refresh();

    DialogContext context_;
    BacklightColourTable working_;
    int repaints_ = 0;
};

// The main window's LightSet: runs the dialog modally.
void openBacklightSettings(const DialogContext& context, QWidget* parent);

} // namespace tr60
