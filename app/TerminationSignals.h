// The session ending (SIGTERM, SIGHUP) or Ctrl+C in a terminal (SIGINT)
// ends the program through its event loops, as a click on exit would,
// instead of killing it in the middle of a paint or a save: the signal
// handler only writes a byte to a pipe that the event loop watches.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tr60 {

class TerminationSignals final : public QObject {
public:
    // `onSignal` runs on the thread that made this object, from its event loop.
    explicit TerminationSignals(std::function<void()> onSignal);
    // Puts the previous handlers back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals
    // then end the program as they always would).
    bool ok() const { return notifier_ != nullptr; }

private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tr60
