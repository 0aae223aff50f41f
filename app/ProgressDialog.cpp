#include "app/ProgressDialog.h"

#include <QPainter>

#include <algorithm>

#include "model/ConfigContext.h"

namespace tr60 {
namespace {

constexpr int kClose = 89;
constexpr int kCancel = 93;
constexpr int kMessage = 187;
constexpr int kTitle = 188;
constexpr int kBarPicture = 141;
// The Cancel caption sits 8 pixels below the button's top.
constexpr int kCaptionDrop = 8;

QString choose(const std::string& language, const char* zh, const char* en)
{
    return QString::fromUtf8(language == kLanguageEnglish ? en : zh);
}

} // namespace

CTR51DialogProgress::CTR51DialogProgress(const SkinResources& resources, ConfigContext& config, JobSlot& slot,
                                         int job, ProgressSettings settings, QWidget* parent)
    : SkinnedWindow(resources, {139, 140, 141}, rgb(255, 0, 0), kProgressElementCount, config.language,
                    parent),
      config_(config), slot_(slot), job_(job), settings_(std::move(settings))
{
    if (!ok())
        return;
    bar_ = resources.bitmap(kBarPicture);
    fillElements();
    retry_.setInterval(static_cast<int>(settings_.retryInterval.count()));
    connect(&retry_, &QTimer::timeout, this, &CTR51DialogProgress::tryStartJob);
}

void CTR51DialogProgress::fillElements()
{
    auto& table = elements();
    table[0] = pictureElement(kClose, {332, 9, 355, 45});
    table[1] = pictureElement(kCancel, {237, 201, 327, 235});
    table[1].label = {{kLanguageChinese, "取消"}, {kLanguageEnglish, "Cancel"}};
    table[2] = textElement(kTitle, {100, 13, 266, 45}, "读写进度", "Progress");
    table[3] = textElement(kMessage, {42, 116, 333, 135}, "正在读写键盘，请勿插拔！",
                           "Keep the keyboard connected!");
}

void CTR51DialogProgress::showEvent(QShowEvent* event)
{
    SkinnedWindow::showEvent(event);
    if (started_)
        return;
    started_ = true;
    config_.progressWindow = handle();
    percent_ = 1;
    if (!isDeviceJob(job_)) {
        // Not a job this dialog knows: closed at once as cancelled.
        QTimer::singleShot(0, this, [this] { finish(Ending::cancelled, {}, QDialog::Rejected); });
        return;
    }
    waitingSince_ = std::chrono::steady_clock::now();
    tryStartJob();
}

void CTR51DialogProgress::tryStartJob()
{
    if (ending_ != Ending::running)
        return;
    if (slot_.startDeviceJob(job_, config_, handle(), settings_.timing)) {
        retry_.stop();
        return;
    }
    // An earlier worker still has the keyboard: wait for it, within limits.
    if (std::chrono::steady_clock::now() - waitingSince_ >= settings_.waitForPrevious) {
        retry_.stop();
        finish(Ending::refused, JobSlot::kBusyReason, QDialog::Rejected);
        return;
    }
    if (!retry_.isActive())
        retry_.start();
}

void CTR51DialogProgress::finish(Ending ending, std::string reason, int result)
{
    if (ending_ != Ending::running)
        return;
    ending_ = ending;
    reason_ = std::move(reason);
    retry_.stop();
    done(result);
}

void CTR51DialogProgress::done(int result)
{
    if (ending_ == Ending::running) {
        ending_ = Ending::cancelled;
        percent_ = 0;
        retry_.stop();
        result = QDialog::Rejected;
    }
    SkinnedWindow::done(result);
}

void CTR51DialogProgress::elementClicked(int identifier)
{
    if (identifier == kClose || identifier == kCancel) {
        percent_ = 0;
        finish(Ending::cancelled, {}, QDialog::Rejected);
    }
}

void CTR51DialogProgress::messagePosted(const PostedMessage& message)
{
    if (message.message == kMsgProgress) {
        const auto value = std::min<std::uintptr_t>(message.wParam, kProgressScale);
        percent_ = std::min(100, static_cast<int>(value) * 100 / kProgressScale);
        update(QRect(kProgressBar.left, kProgressBar.top, kProgressBar.width(), kProgressBar.height()));
    } else if (message.message == kMsgJobDone && ending_ == Ending::running) {
        if (message.wParam == kJobSucceeded) {
            // A read job's worker only read; its results go into the
            // configuration here, on this thread, before the dialog closes,
            // so that the window behind it paints them. A cancelled dialog
            // never gets here and its read is dropped.
            if (std::optional<JobOutcome> outcome = slot_.takeLastOutcome())
                applyReadBack(config_, *outcome);
            finish(Ending::succeeded, {}, QDialog::Accepted);
        } else {
            // The slot records the outcome before the end is posted.
            const std::optional<JobOutcome> outcome = slot_.lastOutcome();
            std::string reason =
                outcome && !outcome->reason.empty() ? outcome->reason : "the transfer failed";
            finish(Ending::failed, std::move(reason), QDialog::Rejected);
        }
    }
}

void CTR51DialogProgress::paintOver(QPainter& painter, const SkinElement& element)
{
    if (element.identifier == kCancel) {
        const Rect r = element.rectangle;
        drawLabel(painter, element, {r.left, r.top + kCaptionDrop, r.right, r.bottom});
    }
}

void CTR51DialogProgress::paintAfterElements(QPainter& painter)
{
    const Rect bar{kProgressBar.left, kProgressBar.top, kProgressBar.left + barWidth(), kProgressBar.bottom};
    copyFrom(painter, bar_, bar);
}

JobRunner::JobRunner(const SkinResources& resources, ConfigContext& config, JobSlot& slot, Prompts& prompts,
                     ProgressSettings settings)
    : resources_(resources), config_(config), slot_(slot), prompts_(prompts), settings_(std::move(settings))
{
}

bool JobRunner::run(int job, QWidget* parent)
{
    CTR51DialogProgress dialog(resources_, config_, slot_, job, settings_, parent);
    if (!dialog.ok()) {
        prompts_.message(parent, QString::fromStdString(dialog.failure()));
        return false;
    }
    dialog.exec();
    const std::string& language = config_.language;
    switch (dialog.ending()) {
    case CTR51DialogProgress::Ending::succeeded:
        prompts_.message(parent, QStringLiteral("OK!"));
        return true;
    case CTR51DialogProgress::Ending::failed:
        prompts_.message(parent, choose(language, "键盘读写失败：", "Keyboard transfer failed: ") +
                                     QString::fromStdString(dialog.reason()));
        return false;
    case CTR51DialogProgress::Ending::refused:
        prompts_.message(parent, choose(language, "上一次键盘读写仍未结束，请稍后再试。",
                                        "The previous keyboard transfer is still running; try again later."));
        return false;
    default:
        return false;
    }
}

bool JobRunner::waitUntilIdle(QWidget* parent)
{
    if (slot_.waitIdleFor(settings_.waitForPrevious))
        return true;
    prompts_.message(parent, choose(config_.language, "上一次键盘读写仍未结束，请稍后再试。",
                                    "The previous keyboard transfer is still running; try again later."));
    return false;
}

} // namespace tr60
