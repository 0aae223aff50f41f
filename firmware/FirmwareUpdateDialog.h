// CTR51DialogFirmwareUpdate: reads the keyboard's version text and sends a
// firmware file to it.
//
// "Update" reads and checks the whole file first (nothing is sent from a
// file the keyboard would get only in part), then a worker in the shared job
// slot backs up the keyboard's keys and colours into a new profile and
// sends the file record by record, posting progress (0x467) and its end
// (0x468) to the window. While it runs a second "Update" is refused and
// closing waits for it: the keyboard is never left half-written by a window
// that claims to have closed. When the backup cannot be made the user is
// asked whether to update without one.
#pragma once

#include <QLineEdit>
#include <QString>

#include <memory>
#include <string>

#include "app/Application.h"
#include "app/SkinnedWindow.h"
#include "model/DeviceJobs.h"

namespace tr60 {

inline constexpr int kFirmwareElementCount = 107;

namespace firmwareid {
inline constexpr int kClose = 89, kGetVersion = 90, kOpen = 91, kUpdate = 92, kCancel = 93;
} // namespace firmwareid

// wParam of the end message (0x468): the transfer's outcome.
enum FirmwareEnd : std::uintptr_t {
    kFirmwareSent = 1,
    kFirmwareFailed = 2,
    kFirmwareUnopened = 3,
    kFirmwareNoBackup = 4, // the backup could not be made; nothing was sent
};

struct FirmwareSettings {
    std::string backupFolder; // "" for keyboardBackupFolder()
    JobTiming timing;         // the backup's reads wait as the read job does
};

class CTR51DialogFirmwareUpdate final : public SkinnedWindow {
public:
    CTR51DialogFirmwareUpdate(const DialogContext& context, FirmwareSettings settings = {},
                              QWidget* parent = nullptr);
    ~CTR51DialogFirmwareUpdate() override;

    int percent() const { return percent_; }
    int barWidth() const;
    bool transferRunning() const { return running_; }
    QLineEdit* versionBox() { return versionBox_; }
    QLineEdit* pathBox() { return pathBox_; }
    // Where the last backup went ("" when none was made).
    const std::string& backupPath() const;

    // Close, Cancel, Enter and Escape: at once when idle; while a transfer
    // runs, once it has ended.
    void done(int result) override;

protected:
    void elementClicked(int identifier) override;
    void messagePosted(const PostedMessage& message) override;
    void paintAfterElements(QPainter& painter) override;

private:
    struct Transfer; // what the worker and the window share

    void fillElements();
    QLineEdit* textBox(Rect place);
    void getVersion();
    void openFile();
    void sendFirmware();
    bool startTransfer(bool withBackup);
    void transferEnded(std::uintptr_t end);
    void repaintBar();

    DialogContext context_;
    FirmwareSettings settings_;
    QString path_;
    int percent_ = 0;
    bool running_ = false;
    bool closePending_ = false;
    std::shared_ptr<Transfer> transfer_;
    QImage bar_;
    QLineEdit* versionBox_ = nullptr;
    QLineEdit* pathBox_ = nullptr;
};

// The main window's Update: runs the dialog modally.
void openFirmwareUpdate(const DialogContext& context, QWidget* parent);

} // namespace tr60
