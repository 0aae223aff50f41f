// CTR51DialogKeyMapSettings: the key settings dialog, in which the user
// gives the key the main window names (currentKey, on currentLevel) its
// function on one of seven pages, and edits the libraries of combinations,
// macros and emulations. It edits a KeyMapEdit and commits it on "OK"
// through applyKeyMapEdit; "Cancel" and the close button write nothing.
//
// Element identifiers 1..99 are live on every page; an identifier of 100 or
// more belongs to page identifier / 100. A button's caption is its label
// (recording switches the record buttons' labels to texts::kStopRecord);
// the element table and the captions come from the picture layout.
//
// Recording from the live keyboard plugs in through the members in the
// "Recording" section (KeyMapRecording.cpp): the record buttons, the key
// events the keyboard hook posts (0x466), the delay style and the record
// rows.
#pragma once

#include <QImage>
#include <QLineEdit>

#include <array>
#include <cstdint>
#include <memory>

#include "app/Application.h"
#include "app/Prompts.h"
#include "app/SkinScrollBar.h"
#include "app/SkinnedWindow.h"
#include "app/TimerSeam.h"
#include "model/KeyMapEdit.h"
#include "model/KeyRecorder.h"
#include "platform/Bilingual.h"

namespace tr60 {

class ConfigContext;
class RecordingInput;
struct KeyMapRecording;

inline constexpr int kKeyMapElementCount = 202;

// Element identifiers.
namespace keymapid {
inline constexpr int kClear = 87, kOk = 88, kCancel = 89, kClose = 97;
inline constexpr int kFirstTab = 90, kLastTab = 96;
inline constexpr int kTitle = 50;
// Page 1.
inline constexpr int kSingleMode = 101, kComboMode = 102, kCapturedBox = 103, kRecordSingle = 104,
                     kNewCombo = 105, kRemoveCombo = 106, kRecordCombo = 107, kFirstComboRow = 121,
                     kFirstComboKeyRow = 141, kCapturedKey = 158;
// Page 2.
inline constexpr int kTimesPlay = 201, kAutoDelay = 203, kNewMacro = 205, kRemoveMacro = 206,
                     kRecordMacro = 207, kPressPlay = 208, kTogglePlay = 209, kRecordDelay = 210,
                     kFirstMacroRow = 221, kFirstStepRow = 241;
// Page 3.
inline constexpr int kRecordEmu = 302, kNewEmu = 305, kRemoveEmu = 306, kFirstEmuRow = 321,
                     kFirstEmuKeyRow = 341;
} // namespace keymapid

// The edit controls.
inline constexpr int kCyclesBoxId = 1001, kDelayBoxId = 1002, kRowEditorId = 1003;

class CTR51DialogKeyMapSettings : public SkinnedWindow {
public:
    // Opens on config.currentKey at config.currentLevel. Without timers
    // given, the scroll bars use real ones.
    CTR51DialogKeyMapSettings(const SkinResources& resources, ConfigContext& config, Prompts& prompts,
                              QWidget* parent = nullptr, TimerSeam* timers = nullptr);
    ~CTR51DialogKeyMapSettings() override;

    int page() const { return edit_.page; }
    const KeyMapEdit& edit() const { return edit_; }
    // Tab click: shows page 1..7; a message says why when its pictures
    // cannot be had, and the page shown stays.
    void showPage(int page);

    // The controls, for tests and for recording.
    QLineEdit* cyclesBox() const { return cyclesBox_; }
    QLineEdit* delayBox() const { return delayBox_; }
    QLineEdit* rowEditor() const { return rowEditor_; }
    bool rowEditorOpen() const { return editorIndex_ >= 0; }
    // The library bar (list 0) and the edited list's bar (list 1) of a page.
    CSkinScrollBar* scrollBar(int page, int list) const;

    // Commits the row editor when it is open; true when it was.
    bool commitRowEditor();

    // Enter ends the dialog as "OK" does, Escape as "Cancel".
    void done(int result) override;

    // ---- Recording ---------------------------------------------------------
    // A key event of the keyboard hook (message 0x466): virtual-key code in
    // the low byte of wParam, bit 31 for a release; extended flag in bit 24
    // of lParam.
    void keyEventPosted(std::uint32_t wParam, std::uint32_t lParam);
    void keysEnded();
    // Stops a running capture or recording; true when one ran.
    bool stopRecording();
    bool recording() const { return recordingRunning(); }
    // How recording takes the keyboard (the desktop's unless a test gives
    // its own), and the clock recorded delays are measured with.
    void setRecordingInput(std::unique_ptr<RecordingInput> input);
    void setRecordingClock(MonotonicClock clock);
    // The note shown while recording sees keys only with the focus (Wayland).
    bool recordingNoteShown() const;

protected:
    void elementClicked(int identifier) override;
    void messagePosted(const PostedMessage& message) override;
    void paintOver(QPainter& painter, const SkinElement& element) override;
    void paintAfterElements(QPainter& painter) override;
    ElementFilter liveElements() const override;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One list shown in rows with its scroll bar.
    struct ListView {
        int page;
        bool isLibrary;
        int firstRowId;
        int rows;
        Rect rowsArea;
        CSkinScrollBar* bar = nullptr;
    };

    void fillElements();
    void createControls(TimerSeam* timers);
    ActionList& listOf(const ListView& view);
    const ActionList& listOf(const ListView& view) const;
    const ListView* viewOfRow(int identifier) const;
    void scrolled(const ListView& view, int code, int position);
    void libraryRowClicked(const ListView& view, int row);
    void newEntry();
    void removeEntry();
    void okClicked();
    void openRowEditor(const ListView& view, int row, const QString& text);
    void numberEdited(QLineEdit* box);
    void numberFinished(QLineEdit* box);
    // Shows page 1..7 with its pictures and controls; false when its pictures
    // cannot be had (failure() says why).
    [[nodiscard]] bool switchToPage(int page);
    void refresh();
    void syncLooks();
    void syncBars();
    void syncBoxes();

    // Recording (KeyMapRecording.cpp).
    void recordClicked(int identifier);
    void delayStyleClicked(int identifier);
    void recordRowClicked(const ListView& view, int row);
    bool recordingRunning() const;
    KeyMapRecording& recordingState();
    void recordMenu(const ListView& view, int row, QPoint globalPosition);
    void openDelayEditor(const ListView& view, int row);
    void commitDelayEditor(long index);

    ConfigContext& config_;
    Prompts& prompts_;
    KeyMapEdit edit_;
    QImage skin_;
    QImage sharpSkin_; // at twice the size, on a screen of two pixels per window pixel
    std::array<ListView, 6> views_{};
    QLineEdit* cyclesBox_ = nullptr;
    QLineEdit* delayBox_ = nullptr;
    QLineEdit* rowEditor_ = nullptr;
    long editorIndex_ = -1; // the library entry being renamed, -1 when closed
    int editorPage_ = 0;
    static constexpr int kDelayEditorPage = -kPageMacro; // editorPage_ while a macro delay is edited
    bool clickInterrupted_ = false; // the press committed an editor or stopped a recording
    bool applied_ = false;
    std::unique_ptr<KeyMapRecording> recording_; // made on first use
};

// Runs the dialog for the key of the context's configuration; the dialog's
// result (QDialog::Accepted after "OK").
int runKeyMapSettings(const DialogContext& context, QWidget* parent);

} // namespace tr60
