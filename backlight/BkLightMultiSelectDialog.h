// CTR51DialogBkLightMultiSelect: the keyboard picture on which the user
// selects keys and gives them all one colour. Works on the program's
// MultiKeyExchange: shows its colours, writes the selection into it and, on
// "Set Color", the confirmed colour; ends with OK then. Enter ends with OK
// and leaves the last chosen colour; close and Escape end with Cancel.
//
// A click on a key toggles it. A drag with the left button across the keys
// selects every key the rubber band touches; so only the body outside the
// keyboard picture drags the window.
#pragma once

#include <QPoint>

#include <optional>

#include "app/SkinnedWindow.h"
#include "backlight/MultiKeyExchange.h"

namespace tr60 {

class Prompts;

inline constexpr int kMultiKeyElementCount = 88;

namespace multikeyid {
inline constexpr int kClose = 88, kSetColour = 97;
} // namespace multikeyid

class CTR51DialogBkLightMultiSelect final : public SkinnedWindow {
public:
    CTR51DialogBkLightMultiSelect(const SkinResources& resources, const std::string& language,
                                  Prompts& prompts, MultiKeyExchange& exchange, QWidget* parent = nullptr);

    bool selected(int key) const { return exchange_.selected[static_cast<std::size_t>(key)]; }
    // The rubber band being dragged, if any (client pixels).
    std::optional<Rect> band() const;

protected:
    void elementClicked(int identifier) override;
    void paintUnder(QPainter& painter, const SkinElement& element) override;
    void paintAfterElements(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fillElements();
    void setSelected(int key, bool on);
    void selectTouched(Rect band);

    Prompts& prompts_;
    MultiKeyExchange& exchange_;
    BacklightColourTable colours_; // as shown; never written back

    enum class Band { none, pressed, dragging };
    Band bandState_ = Band::none;
    QPoint bandStart_;
    QPoint bandEnd_;
};

} // namespace tr60
