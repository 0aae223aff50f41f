#include "firmware/FirmwareUpdateDialog.h"

#include <QPainter>

#include <algorithm>

#include "app/ProgressDialog.h"
#include "app/Prompts.h"
#include "device/FirmwareCheck.h"
#include "device/FirmwareTransfer.h"
#include "model/ConfigContext.h"
#include "platform/FileAccess.h"
#include "profile/KeyboardBackup.h"
#include "resources/PictureLayout.h"

namespace tr60 {
namespace {

namespace layout = res::firmware;

constexpr int kFirstCaptionId = 60;
constexpr int kBoxFont = 13;

} // namespace

// Written by the worker before its end post, read by the window after it.
struct CTR51DialogFirmwareUpdate::Transfer {
    std::string text; // the checked file
    bool withBackup = true;
    std::string backupPath;
    std::string reason; // why the backup or the transfer failed
    std::uintptr_t end = kFirmwareFailed;
};

CTR51DialogFirmwareUpdate::CTR51DialogFirmwareUpdate(const DialogContext& context, FirmwareSettings settings,
                                                     QWidget* parent)
    : SkinnedWindow(context.resources, {layout::kBackground, layout::kHover, layout::kActive},
                    rgb(layout::kColourKey), kFirmwareElementCount, context.config.language, parent),
      context_(context), settings_(std::move(settings)), transfer_(std::make_shared<Transfer>())
{
    if (settings_.backupFolder.empty())
        settings_.backupFolder = keyboardBackupFolder();
    if (!ok())
        return;
    bar_ = context.resources.bitmap(layout::kBarPicture);
    fillElements();
    versionBox_ = textBox(layout::kVersionBox);
    pathBox_ = textBox(layout::kPathBox);
    context_.config.progressWindow = handle();
}

CTR51DialogFirmwareUpdate::~CTR51DialogFirmwareUpdate()
{
    // The worker uses the configuration's device: it ends before the window.
    if (running_)
        context_.jobs.slot().waitIdle();
}

void CTR51DialogFirmwareUpdate::fillElements()
{
    placeCaptions(elements(), placeButtons(elements(), 0, layout::kButtons), layout::kCaptions,
                  kFirstCaptionId);
}

QLineEdit* CTR51DialogFirmwareUpdate::textBox(Rect place)
{
    // Shows, never edits: read-only, so no caret when it has the focus.
    auto* box = new QLineEdit(this);
    box->setGeometry(place.left, place.top, place.width(), place.height());
    box->setReadOnly(true);
    box->setFrame(false);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    styleChildControl(box, kBoxFont);
    return box;
}

const std::string& CTR51DialogFirmwareUpdate::backupPath() const
{
    return transfer_->backupPath;
}

int CTR51DialogFirmwareUpdate::barWidth() const
{
    return percent_ * layout::kBar.width() / 100;
}

void CTR51DialogFirmwareUpdate::elementClicked(int identifier)
{
    using namespace firmwareid;
    switch (identifier) {
    case kClose:
    case kCancel:
        reject();
        break;
    case kGetVersion:
        getVersion();
        break;
    case kOpen:
        openFile();
        break;
    case kUpdate:
        sendFirmware();
        break;
    default:
        break;
    }
}

void CTR51DialogFirmwareUpdate::getVersion()
{
    // The version request is an exchange with the keyboard like any other.
    if (context_.jobs.slot().busy()) {
        context_.prompts.message(
            this, text(running_ ? texts::kFirmwareAlreadyRunning : texts::kPreviousTransferRunning));
        return;
    }
    context_.jobs.renewFailedLink();
    wchar_t version[64] = {};
    if (!context_.config.device.ReadKeyboardVersion(version)) {
        context_.prompts.message(this, text(texts::kVersionReadFailed));
        return;
    }
    versionBox_->setText(QString::fromWCharArray(version));
}

void CTR51DialogFirmwareUpdate::openFile()
{
    if (const std::optional<QString> chosen = context_.prompts.openFileName(this, FileDialogSpec{}))
        path_ = *chosen;
    pathBox_->setText(path_);
}

void CTR51DialogFirmwareUpdate::sendFirmware()
{
    if (running_) {
        context_.prompts.message(this, text(texts::kFirmwareAlreadyRunning));
        return;
    }
    context_.config.firmwarePath = path_.toStdString();
    std::string firmware;
    if (const FileResult read = readWholeFile(context_.config.firmwarePath, kMostFirmwareFileBytes, firmware);
        !read) {
        QString message = text(kFirmwareFileUnopened);
        if (!path_.isEmpty())
            message += QStringLiteral("\n") + QString::fromStdString(renderResult(read, language()));
        context_.prompts.message(this, message);
        return;
    }
    if (const auto check = checkFirmwareText(firmware); !check.ok()) {
        context_.prompts.message(this, text(kFirmwareDownloadFailed) + QStringLiteral("\n") +
                                           QString::fromStdString(firmwareFaultText(check, language())));
        return;
    }
    firmware.resize(firmwareTextToSend(firmware).size());
    transfer_->text = std::move(firmware);
    startTransfer(true);
}

bool CTR51DialogFirmwareUpdate::startTransfer(bool withBackup)
{
    context_.jobs.renewFailedLink();
    Transfer& transfer = *transfer_;
    transfer.withBackup = withBackup;
    transfer.backupPath.clear();
    transfer.reason.clear();
    transfer.end = kFirmwareFailed; // until the worker says otherwise
    ConfigContext& config = context_.config;
    const WindowHandle window = handle();
    auto body = [shared = transfer_, &config, window, folder = settings_.backupFolder,
                 timing = settings_.timing] {
        Transfer& t = *shared;
        if (t.withBackup) {
            if (const BackupResult saved = backUpKeyboard(config, folder, t.backupPath, timing); !saved) {
                t.reason = renderResult(saved, config.language);
                t.end = kFirmwareNoBackup;
                return JobOutcome{}; // the dialog takes what happened from `t`
            }
        }
        const bool sent =
            config.device.WriteFirmwareToKeyboard(t.text.c_str(), static_cast<int>(t.text.size()), window);
        t.end = sent ? kFirmwareSent : kFirmwareFailed;
        // The device layer's reason in the interface language.
        t.reason = sent ? std::string() : renderResult(config.device.lastError(), config.language);
        return JobOutcome{fromDevice(config.device.lastError())};
    };
    auto afterFree = [shared = transfer_, window, &slot = context_.jobs.slot(), &config](bool ok) {
        Transfer& t = *shared;
        if (!ok && t.reason.empty()) {
            // The job never ran (the system had no thread for it): its
            // outcome says why.
            if (const std::optional<JobOutcome> outcome = slot.lastOutcome())
                t.reason = renderResult(outcome->result, config.language);
        }
        postMessage(window, kMsgJobDone, t.end, 0);
    };
    if (!context_.jobs.slot().tryStart(std::move(body), std::move(afterFree))) {
        context_.prompts.message(this, text(texts::kPreviousTransferRunning));
        return false;
    }
    running_ = true;
    percent_ = 1;
    setCursor(Qt::BusyCursor);
    repaintAll();
    return true;
}

void CTR51DialogFirmwareUpdate::messagePosted(const PostedMessage& message)
{
    if (message.message == kMsgProgress) {
        const auto value = std::min<std::uintptr_t>(message.wParam, kFirmwareProgressEnd);
        percent_ = static_cast<int>(value) * 100 / kFirmwareProgressEnd;
        repaintBar();
    } else if (message.message == kMsgJobDone && running_) {
        transferEnded(message.wParam);
    }
}

void CTR51DialogFirmwareUpdate::transferEnded(std::uintptr_t end)
{
    running_ = false;
    unsetCursor();
    const Transfer& transfer = *transfer_;
    const QString backupNote = transfer.backupPath.empty() ? QString()
                                                           : QStringLiteral("\n") + text(kBackupIsIn) +
                                                                 QString::fromStdString(transfer.backupPath);
    switch (end) {
    case kFirmwareSent:
        context_.prompts.message(this, text(kFirmwareDownloaded) + backupNote);
        break;
    case kFirmwareNoBackup:
        percent_ = 0;
        repaintBar();
        if (!closePending_ &&
            context_.prompts.ask(
                this, text(texts::kFlashWithoutBackup).arg(QString::fromStdString(transfer.reason))))
            startTransfer(false);
        break;
    default:
        // The library's reason beside the outcome text.
        context_.prompts.message(this, text(kFirmwareDownloadFailed) + QStringLiteral("\n") +
                                           QString::fromStdString(transfer.reason) + backupNote);
        break;
    }
    if (closePending_ && !running_)
        done(QDialog::Rejected);
}

void CTR51DialogFirmwareUpdate::done(int result)
{
    if (running_) {
        closePending_ = true;
        return;
    }
    closePending_ = false;
    percent_ = 0;
    SkinnedWindow::done(result);
}

void CTR51DialogFirmwareUpdate::repaintBar()
{
    const Rect bar = layout::kBar;
    update(QRect(bar.left, bar.top, bar.width(), bar.height()));
}

void CTR51DialogFirmwareUpdate::paintAfterElements(QPainter& painter)
{
    const Rect bar = layout::kBar;
    copyFrom(painter, bar_, {bar.left, bar.top, bar.left + barWidth(), bar.bottom});
}

void openFirmwareUpdate(const DialogContext& context, QWidget* parent)
{
    CTR51DialogFirmwareUpdate dialog(context, {}, parent);
    if (!dialog.ok()) {
        context.prompts.message(parent, QString::fromStdString(dialog.failure()));
        return;
    }
    dialog.exec();
}

} // namespace tr60
