// CTR51Dlg: the main window — the keyboard picture with a button per key,
// the command buttons, the layer and language switches and the summary box
// that shows the title or what the key under the pointer does.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>

#include "app/ChangeTracker.h"
#include "app/DeviceWatcher.h"
#include "app/ProgressDialog.h"
#include "app/Prompts.h"
#include "app/QtTranslations.h"
#include "app/SkinnedWindow.h"

class QMenu;

namespace tr60 {

class ConfigContext;

inline constexpr int kMainElementCount = 106;

// Element identifiers of the main window.
namespace mainid {
inline constexpr int kLanguage = 85, kHelp = 87, kHide = 88, kExit = 89, kSave = 90, kOpen = 91, kClear = 92,
                     kWriteKeys = 93, kLightSet = 94, kReadAll = 95, kUpdate = 96, kLayer = 97;
inline constexpr int kUpperIndicator = 77, kLowerIndicator = 78;
} // namespace mainid

// The file dialogs of Save and Open.
inline constexpr const char* kProfileFilter = "pro(*.pro)|*.pro|All Files(*.*)|*.*||";
inline constexpr const char* kProfileExtension = "pro";

inline constexpr const char* kKeyboardMissing = "Keyboard is not connected!";

// The message when the keyboard cannot be opened at start: "Keyboard is not
// connected!", then, when a keyboard is there (or the simulated one's state
// file is at fault), the reason on a second line, for a real keyboard with
// the hint to install the udev rule; when none was found, what to do next
// (plug it in, the udev rule, --simulate) in both languages.
QString keyboardMissingMessage(const std::string& reason, bool simulated, bool keyboardPresent,
                               std::string_view language);
// The same as one line for stderr.
std::string keyboardMissingLine(const std::string& reason, bool simulated);

// Shows the main window and runs the event loop until the window ends (its
// exit, Escape or Enter, a lost keyboard); gives its result. Not
// QDialog::exec(): that ends as soon as the window is hidden, and hiding to
// the notification area must not end the program.
int runMainWindow(QDialog& window);

class CTR51Dlg final : public SkinnedWindow {
public:
    CTR51Dlg(const SkinResources& resources, ConfigContext& config, Prompts& prompts, JobRunner& jobs,
             QString programFolder, QWidget* parent = nullptr);
    ~CTR51Dlg() override;

    // Opens the keyboard. When it cannot, tells the user ("Keyboard is not
    // connected!", with the reason on a second line when a keyboard is there
    // but cannot be opened) and gives false: the program ends.
    bool openDevice();

    // Starts watching for keyboards coming and going.
    void watchDevices(DeviceWatcher::Source source);
    // What a device-change notification does: when the keyboard is gone,
    // offers to save unsaved changes, tells the user and ends the program.
    // While a modal window is open over this one (or a transfer runs) the
    // check waits until it has closed.
    void checkDevicePresence();

    // Ending the program, on every way out: with changes neither saved nor
    // written the user is asked first (save / end without saving / stay).
    void done(int result) override;

    QPlainTextEdit* summaryBox() { return summary_; }
    QString summaryText() const { return summary_ ? summary_->toPlainText() : QString(); }
    // The text the box shows for a key (the title for key 0).
    QString summaryFor(int key) const;

    bool hasUnkeptChanges() const { return changes_.changedSince(config_); }

    // The notification area: whether one exists (replaceable for tests), the
    // icon, and the icon's callback.
    void setTrayAvailability(std::function<bool()> available) { trayAvailable_ = std::move(available); }
    QSystemTrayIcon& trayIcon();
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    // The text of the icon's menu item ("关闭" / "Exit").
    QString trayMenuText() const;
    // The icon menu's item: removes the icon and ends the program.
    void trayExit();

    // Dialogs of later windows; empty ones do nothing.
    std::function<void(QWidget*)> keySettingsDialog;
    std::function<void(QWidget*)> backlightDialog;
    std::function<void(QWidget*)> firmwareDialog;

protected:
    void elementClicked(int identifier) override;
    void pointerMoved() override;
    void waitingChanged() override;
    void paintAfterElements(QPainter& painter) override;

private:
    void fillElements();
    // State changed: the key looks, indicators, language switch and summary
    // follow it, and the window repaints.
    void refreshView();
    void refreshSummary();
    // Runs a command once no transfer uses the configuration, then refreshes.
    void whenIdle(std::function<void()> command);
    void openDialog(const std::function<void(QWidget*)>& opener);
    void hideToNotificationArea();
    // True when the profile was saved.
    bool saveProfileCommand();
    // Opens the keyboard afresh once it is back after going: false when it cannot be.
    bool reopenDevice();
    void offerRescueSave();
    bool confirmEnd();
    void openProfileCommand();
    FileDialogSpec profileDialog() const;

    ConfigContext& config_;
    Prompts& prompts_;
    JobRunner& jobs_;
    QString programFolder_;
    QPlainTextEdit* summary_ = nullptr;
    std::unique_ptr<QMenu> trayMenu_; // made with the icon, before it
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::function<bool()> trayAvailable_;
    std::unique_ptr<DeviceWatcher> watcher_;
    ChangeTracker changes_;
    QtTranslations qtTexts_;
    bool deviceGone_ = false;
    bool ending_ = false;
    QTimer presenceRecheck_;
    int keyUnderPointer_ = 0;
};

} // namespace tr60
