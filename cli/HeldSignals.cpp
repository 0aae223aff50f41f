#include "cli/HeldSignals.h"

#include <array>
#include <atomic>
#include <cerrno>

namespace tr60::cli {
namespace {

constexpr std::array<int, 3> kHeldSignals{SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: plain values set before it is installed.
volatile std::sig_atomic_t caughtSignal = 0;
const char* heldLine = nullptr;
std::size_t heldLineLength = 0;
int heldLineFd = -1;
std::atomic<bool> someoneHolds{false};

void noteSignal(int number)
{
    if (caughtSignal != 0)
        return;
    caughtSignal = number;
    const int saved = errno;
    // Only async-signal-safe calls here; a line that cannot be written is
    // no reason to stop the transfer.
    (void)!::write(heldLineFd, heldLine, heldLineLength);
    errno = saved;
}

} // namespace

HeldTerminationSignals::HeldTerminationSignals(std::string line, int fd) : line_(std::move(line))
{
    if (someoneHolds.exchange(true))
        return;
    caughtSignal = 0;
    heldLine = line_.c_str();
    heldLineLength = line_.size();
    heldLineFd = fd;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    ::sigemptyset(&action.sa_mask);
    for (const int number : kHeldSignals)
        ::sigaddset(&action.sa_mask, number); // one handler at a time
    // The transfer's reads and writes go on where the signal found them.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
        if (::sigaction(kHeldSignals[i], &action, &previous_[i]) != 0) {
            for (std::size_t j = 0; j < i; ++j)
                (void)::sigaction(kHeldSignals[j], &previous_[j], nullptr);
            someoneHolds = false;
            return;
        }
    }
    holding_ = true;
}

HeldTerminationSignals::~HeldTerminationSignals()
{
    if (!holding_)
        return;
    for (std::size_t i = 0; i < kHeldSignals.size(); ++i)
        (void)::sigaction(kHeldSignals[i], &previous_[i], nullptr);
    someoneHolds = false;
}

int HeldTerminationSignals::caught() const
{
    return holding_ ? static_cast<int>(caughtSignal) : 0;
}

int exitCodeAfterHeld(int code, int signal)
{
    return signal != 0 ? 128 + signal : code;
}

} // namespace tr60::cli
