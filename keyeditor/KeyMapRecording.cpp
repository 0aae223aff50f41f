// Recording from the live keyboard in the key settings dialog: the record
// buttons (104, 107, 207, 302), the key events of the keyboard hook, the
// play modes' neighbours on the macro page (the delay style 203/210), the
// delay editor on the record list and its menu of mouse steps.
#include "keyeditor/KeyMapRecording.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

#include <utility>

#include "app/PostedMessages.h"
#include "device/KeyboardHook.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "model/ConfigContext.h"
#include "model/MacroEditing.h"
#include "resources/PictureLayout.h"

namespace tr60 {
namespace {

using namespace keymapid;

RecordingActivity activityOf(int button)
{
    switch (button) {
    case kRecordSingle:
        return RecordingActivity::singleKey;
    case kRecordCombo:
        return RecordingActivity::combination;
    case kRecordMacro:
        return RecordingActivity::macro;
    case kRecordEmu:
        return RecordingActivity::emulation;
    default:
        return RecordingActivity::none;
    }
}

} // namespace

KeyMapRecording::KeyMapRecording(const Catalogues& catalogues)
    : clock([] { return std::chrono::steady_clock::now(); }),
      recorder(
          catalogues, [this] { return clock(); }, [](int vk) { return HookKeyDown(vk); }),
      input(std::make_unique<DesktopRecordingInput>())
{
}

KeyMapRecording& CTR51DialogKeyMapSettings::recordingState()
{
    if (!recording_)
        recording_ = std::make_unique<KeyMapRecording>(config_.catalogues);
    return *recording_;
}

void CTR51DialogKeyMapSettings::setRecordingInput(std::unique_ptr<RecordingInput> input)
{
    (void)stopRecording();
    recordingState().input = std::move(input);
}

void CTR51DialogKeyMapSettings::setRecordingClock(MonotonicClock clock)
{
    recordingState().clock = std::move(clock);
}

bool CTR51DialogKeyMapSettings::recordingNoteShown() const
{
    return recording_ && recording_->note && recording_->note->isVisible();
}

void CTR51DialogKeyMapSettings::recordClicked(int identifier)
{
    const RecordingActivity activity = activityOf(identifier);
    if (activity == RecordingActivity::none || recordingRunning())
        return;
    ActionList* edited = edit_.edited(edit_.page);
    if (activity != RecordingActivity::singleKey) {
        // The keys go to the selected library entry: none, no recording.
        if (edited == nullptr || selectedIndex(*edit_.library(edit_.page)) < 0)
            return;
    }

    KeyMapRecording& state = recordingState();
    if (const std::optional<QString> failure = state.input->start(*this, handle(), language())) {
        prompts_.message(this, *failure);
        return;
    }
    // Each record button belongs to one mode of page 1; a recording that
    // does not start leaves the mode (and what "OK" stores) as it was.
    if (activity == RecordingActivity::singleKey || activity == RecordingActivity::combination)
        edit_.singleMode = activity == RecordingActivity::singleKey;
    if (activity == RecordingActivity::singleKey)
        state.recorder.startSingleKey(edit_.capturedKey);
    else
        state.recorder.startList(activity, *edited);
    state.button = identifier;
    element(identifier)->label = texts::kStopRecord;
    if (state.input->focusOnly()) {
        if (state.note == nullptr) {
            state.note = new QLabel(this);
            styleChildControl(state.note);
            const Rect title = res::keysettings::kTitle;
            state.note->setGeometry(20, title.bottom, width() - 40, 14);
            state.note->setAlignment(Qt::AlignCenter);
        }
        state.note->setText(text(texts::kRecordingFocusOnly));
        state.note->show();
    }
    refresh();
}

bool CTR51DialogKeyMapSettings::recordingRunning() const
{
    return recording_ && recording_->recorder.running();
}

bool CTR51DialogKeyMapSettings::stopRecording()
{
    if (!recordingRunning())
        return false;
    KeyMapRecording& state = *recording_;
    // Ended before the keyboard is given back: giving it back may handle
    // events (a click, a key), which then find no recording to end again.
    const RecordingActivity activity = state.recorder.activity();
    state.recorder.stop();
    const int button = std::exchange(state.button, 0);
    if (activity != RecordingActivity::singleKey)
        storeEditedEntry(edit_, button / 100);
    element(button)->label = texts::kRecord;
    if (state.note != nullptr)
        state.note->hide();
    state.input->stop();
    // The hook has stopped posting; what it posted before belongs to this
    // recording, and a start handled before it (two clicks taken in one go)
    // must not get it.
    QCoreApplication::removePostedEvents(this, PostedMessageEvent::eventType());
    refresh();
    return true;
}

void CTR51DialogKeyMapSettings::keyEventPosted(std::uint32_t wParam, std::uint32_t lParam)
{
    if (!recordingRunning())
        return; // a late message of a recording that has ended
    const KeyRecorder::Outcome outcome = recording_->recorder.handle(wParam, lParam);
    if (outcome.changed && recording_->recorder.activity() == RecordingActivity::macro) {
        // Only the record rows and their bar change: repaint just those,
        // so a step shows at once however long the macro grows.
        syncLooks();
        syncBars();
        for (const ListView& view : views_) {
            if (view.page == kPageMacro && !view.isLibrary)
                update(view.rowsArea.left, view.rowsArea.top, view.rowsArea.width(), view.rowsArea.height());
        }
    } else if (outcome.changed) {
        refresh();
    }
    if (outcome.message) {
        // While it runs the capture takes every key, the box's too: the
        // Enter that closes the box would become the captured key.
        stopRecording();
        prompts_.message(this, QString::fromStdString(*outcome.message));
    }
}

void CTR51DialogKeyMapSettings::keysEnded()
{
    // No key comes any more: the record button must not say otherwise.
    if (!stopRecording())
        return; // a recording that has ended already
    prompts_.message(this, text(texts::kRecordingKeysEnded));
}

void CTR51DialogKeyMapSettings::delayStyleClicked(int identifier)
{
    ActionList& macro = edit_.editMacro;
    const bool rebuilt = identifier == kAutoDelay ? useAutoDelay(macro) : useRecordedDelay(macro);
    if (rebuilt)
        storeEditedEntry(edit_, kPageMacro);
}

void CTR51DialogKeyMapSettings::recordRowClicked(const ListView& view, int row)
{
    ActionList& list = listOf(view);
    const long index = static_cast<long>(list.ViewStartAt) + row;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return;
    // A second click on the selected delay of a macro edits it.
    if (view.page == kPageMacro && row == list.CursorPos &&
        delayOfItem(list, static_cast<std::size_t>(index))) {
        openDelayEditor(view, row);
        return;
    }
    list.select(static_cast<int>(index));
    refresh();
}

void CTR51DialogKeyMapSettings::openDelayEditor(const ListView& view, int row)
{
    const ActionList& macro = listOf(view);
    const long index = static_cast<long>(macro.ViewStartAt) + row;
    const std::optional<int> delay = delayOfItem(macro, static_cast<std::size_t>(index));
    const SkinElement* target = element(view.firstRowId + row);
    if (!delay || target == nullptr)
        return;
    editorIndex_ = index;
    editorPage_ = kDelayEditorPage;
    rowEditor_->setGeometry(target->rectangle.left, target->rectangle.top, target->rectangle.width(),
                            target->rectangle.height());
    rowEditor_->setText(QString::number(*delay));
    rowEditor_->show();
    rowEditor_->raise();
    rowEditor_->setFocus();
    rowEditor_->selectAll();
}

void CTR51DialogKeyMapSettings::commitDelayEditor(long index)
{
    if (commitDelay(edit_.editMacro, static_cast<std::size_t>(index), rowEditor_->text().toStdString()))
        storeEditedEntry(edit_, kPageMacro);
}

void CTR51DialogKeyMapSettings::recordMenu(const ListView& view, int row, QPoint globalPosition)
{
    if (view.page != kPageMacro)
        return;
    ActionList& macro = listOf(view);
    const long index = static_cast<long>(macro.ViewStartAt) + row;
    if (index < 0 || static_cast<std::size_t>(index) >= macro.size())
        return;

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("recordListMenu"));
    bool changed = false;
    auto insert = [&](QMenu* into, const Bilingual& caption, MouseButton button, MouseInsertion what) {
        QAction* action = into->addAction(text(caption));
        connect(action, &QAction::triggered, this, [this, &changed, index, button, what] {
            insertMouseSteps(edit_.editMacro, config_.catalogues, static_cast<std::size_t>(index), button,
                             what);
            changed = true;
        });
    };
    const std::pair<Bilingual, MouseButton> buttons[] = {{texts::kMenuLeftButton, MouseButton::left},
                                                         {texts::kMenuRightButton, MouseButton::right},
                                                         {texts::kMenuMiddleButton, MouseButton::middle}};
    for (const auto& [caption, button] : buttons) {
        QMenu* sub = menu.addMenu(text(caption));
        insert(sub, texts::kMenuPress, button, MouseInsertion::press);
        insert(sub, texts::kMenuRelease, button, MouseInsertion::release);
        insert(sub, texts::kMenuClick, button, MouseInsertion::click);
    }
    QMenu* wheel = menu.addMenu(text(texts::kMenuWheel));
    insert(wheel, texts::kMenuWheelUp, MouseButton::left, MouseInsertion::wheelUp);
    insert(wheel, texts::kMenuWheelDown, MouseButton::left, MouseInsertion::wheelDown);
    QAction* remove = menu.addAction(text(texts::kMenuDelete));
    connect(remove, &QAction::triggered, this, [this, &changed, index] {
        changed = removeMacroItem(edit_.editMacro, static_cast<std::size_t>(index));
    });
    menu.exec(globalPosition);
    if (changed) {
        normaliseView(edit_.editMacro); // a deletion at the end brings earlier steps into the rows
        storeEditedEntry(edit_, kPageMacro);
        refresh();
    }
}

} // namespace tr60
