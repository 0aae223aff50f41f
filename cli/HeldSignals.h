// A firmware transfer stopped halfway leaves the keyboard without a whole
// firmware. While a HeldTerminationSignals lives, Ctrl+C (SIGINT), SIGTERM
// and SIGHUP do not end tr60ctl: the first one says so on the error stream,
// and the command ends once its transfer has, with the exit code a shell
// gives a program the signal ended (128 + its number). SIGKILL still ends
// it at once.
#pragma once

#include <csignal>
#include <string>
#include <unistd.h>

namespace tr60::cli {

class HeldTerminationSignals {
public:
    // `line` is written to `fd` when the first signal comes. One holder at
    // a time: a second one made while one lives holds nothing.
    explicit HeldTerminationSignals(std::string line, int fd = STDERR_FILENO);
    // Puts the previous handlers back.
    ~HeldTerminationSignals();
    HeldTerminationSignals(const HeldTerminationSignals&) = delete;
    HeldTerminationSignals& operator=(const HeldTerminationSignals&) = delete;

    // False when the handlers could not be set (the signals then end the
    // program as they always would).
    bool holding() const { return holding_; }
    // The first signal that came while holding, 0 when none did.
    int caught() const;

private:
    std::string line_;
    bool holding_ = false;
    struct sigaction previous_[3] = {};
};

// The exit code for a command whose work ended with `code` while `signal`
// (0: none) was held.
int exitCodeAfterHeld(int code, int signal);

} // namespace tr60::cli
