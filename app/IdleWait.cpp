#include "app/IdleWait.h"

#include "app/SkinnedWindow.h"
#include "model/DeviceJobs.h"

namespace tr60 {

IdleWait::IdleWait(JobSlot& slot, IdleWaitLimits limits) : slot_(slot), limits_(limits)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
}

IdleWait::~IdleWait()
{
    cancel();
}

bool IdleWait::start(SkinnedWindow& window, std::function<void()> command, std::function<void()> gaveUp)
{
    if (pending())
        return false;
    if (!slot_.busy()) {
        command();
        return true;
    }
    window_ = &window;
    command_ = std::move(command);
    gaveUp_ = std::move(gaveUp);
    since_ = std::chrono::steady_clock::now();
    window.setWaiting(true);
    // A window that ends drops what it waited to do.
    ended_ = QObject::connect(&window, &QDialog::finished, &timer_, [this] { cancel(); });
    timer_.start(static_cast<int>(limits_.interval.count()));
    return true;
}

void IdleWait::check()
{
    if (window_.isNull()) {
        end();
        return;
    }
    const bool idle = !slot_.busy();
    if (!idle && std::chrono::steady_clock::now() - since_ < limits_.limit)
        return;
    // The wait ends before the command runs: the command may open a modal
    // window, and its loop must neither see the busy cursor nor run the
    // command a second time.
    std::function<void()> next = idle ? std::move(command_) : std::move(gaveUp_);
    end();
    if (next)
        next();
}

void IdleWait::end()
{
    QObject::disconnect(ended_);
    timer_.stop();
    command_ = nullptr;
    gaveUp_ = nullptr;
    if (!window_.isNull())
        window_->setWaiting(false);
    window_.clear();
}

void IdleWait::cancel()
{
    if (pending())
        end();
}

} // namespace tr60
