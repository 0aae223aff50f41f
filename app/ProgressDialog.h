// CTR51DialogProgress: the small window that runs one device job on a worker
// thread and shows its progress bar; JobRunner opens it and tells the user
// how the job ended.
//
// The worker posts progress (0x467, a value on a scale of 150; the device
// library posts 0..167 per key while moving keys) and the end (0x468). The
// dialog closes with OK when the job succeeded, after taking what a read job
// brought back into the configuration. Cancel closes it at once; the worker
// still finishes (a read's results are then dropped), and a new job waits
// for it (or is refused when it takes too long), so two jobs never share the
// keyboard.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/IdleWait.h"
#include "app/Prompts.h"
#include "app/SkinnedWindow.h"
#include "model/DeviceJobs.h"

namespace tr60 {

class ConfigContext;

struct ProgressSettings {
    JobTiming timing; // the jobs' waits after a transfer
    // How long a new job or command waits for an earlier worker (one left
    // running by Cancel) before it is refused, and how often it looks.
    std::chrono::milliseconds waitForPrevious{15000};
    std::chrono::milliseconds retryInterval{50};

    IdleWaitLimits waitLimits() const { return {retryInterval, waitForPrevious}; }
};

inline constexpr int kProgressElementCount = 107;
inline constexpr int kProgressBarFullWidth = res::progress::kBar.width();

class CTR51DialogProgress final : public SkinnedWindow {
public:
    enum class Ending { running, succeeded, failed, refused, cancelled };

    CTR51DialogProgress(const SkinResources& resources, ConfigContext& config, JobSlot& slot, int job,
                        ProgressSettings settings = {}, QWidget* parent = nullptr);

    int percent() const { return percent_; }
    // Width in pixels of the bar as painted: percent × 290 / 100.
    int barWidth() const { return percent_ * kProgressBarFullWidth / 100; }
    Ending ending() const { return ending_; }

    // Enter and Escape end the dialog like Cancel: only the job's end
    // message makes it succeed.
    void done(int result) override;
    // Why the job failed or was refused (a success otherwise).
    const ModelResult& reason() const { return reason_; }

protected:
    void elementClicked(int identifier) override;
    void messagePosted(const PostedMessage& message) override;
    void paintOver(QPainter& painter, const SkinElement& element) override;
    void paintAfterElements(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;
    void waitingChanged() override;

private:
    void fillElements();
    void startJob();
    void finish(Ending ending, ModelResult reason, int result);

    ConfigContext& config_;
    JobSlot& slot_;
    int job_;
    ProgressSettings settings_;
    int percent_ = 1;
    Ending ending_ = Ending::running;
    ModelResult reason_;
    bool started_ = false;
    QImage bar_;
    IdleWait wait_;
};

// Runs device jobs for a window: the progress dialog modally, then "OK!", the
// reason of a failure, or the news that an earlier transfer still runs.
class JobRunner {
public:
    JobRunner(const SkinResources& resources, ConfigContext& config, JobSlot& slot, Prompts& prompts,
              ProgressSettings settings = {});

    // True when the job succeeded ("OK!" was shown). Renews a failed link
    // first (renewFailedLink).
    bool run(int job, QWidget* parent);
    // A link whose last exchange failed on the way to the keyboard (a
    // keyboard pulled and put back, or reset by its firmware update) is dead
    // for good on a real keyboard, and a closed one has none: while no worker
    // uses the keyboard, this opens it afresh, so that trying again after
    // checking the cable can work. Every exchange a window starts comes here
    // first.
    void renewFailedLink();
    // Closes the keyboard and opens it again; false (closed, the reason in
    // the device's lastError) when it cannot be opened. Only while no worker
    // uses the keyboard.
    bool openLinkAfresh();
    // Called with the job after every job that succeeded, whichever window
    // ran it (the main window counts what the keyboard now holds as kept).
    void onSucceeded(std::function<void(int job)> listener) { succeeded_ = std::move(listener); }

    // Runs `command` once no worker uses the keyboard: at once when none
    // does; otherwise `window` stays live, shows a busy cursor and says that
    // it waits, and the command runs when the worker has ended (or the user
    // is told, after the settings' time, that it still runs). A command
    // asked for while another one waits is dropped. Every command of a
    // window that touches the configuration or the keyboard goes through
    // here.
    void whenIdle(SkinnedWindow& window, std::function<void()> command);
    bool waiting() const { return wait_.pending(); }

    JobSlot& slot() { return slot_; }
    ProgressSettings& settings() { return settings_; }

private:
    const SkinResources& resources_;
    ConfigContext& config_;
    JobSlot& slot_;
    Prompts& prompts_;
    ProgressSettings settings_;
    IdleWait wait_;
    std::function<void(int job)> succeeded_;
};

} // namespace tr60
