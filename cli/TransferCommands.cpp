// tr60ctl read / write-keys / write-colours / write: the desktop program's
// device jobs (same operations, same waits) between a profile and the
// keyboard.
#include "cli/TransferCommands.h"

#include "cli/ProfileCommands.h"
#include "cli/Progress.h"

namespace tr60::cli {
namespace {

// The last progress value of a job: the library counts keys 0..167; the
// colour job jumps to the end of its scale of 150.
long progressEnd(int job)
{
    return job == kJobWriteColours ? kProgressScale : 2 * kKeyCount - 1;
}

const char* jobName(int job)
{
    switch (job) {
    case kJobWriteKeys:
        return "writing the keys";
    case kJobReadAll:
        return "reading keys and colours";
    default:
        return "writing the colours";
    }
}

// Runs one job on a worker of its own; a failure is written out, followed
// by `alreadyDone` (what earlier jobs of the command did).
bool runJob(int job, ConfigContext& config, CommandIo& io, std::string_view alreadyDone = {})
{
    JobOutcome outcome{ModelResult::failure(ModelCode::busy)};
    JobSlot slot;
    const bool ok = runWithProgress(io, progressEnd(job), [&](WindowHandle window) {
        if (!slot.startDeviceJob(job, config, window, io.transferTiming))
            return false;
        slot.waitIdle();
        outcome = slot.takeLastOutcome().value_or(JobOutcome{ModelResult::failure(ModelCode::noOutcome)});
        return outcome.ok();
    });
    if (ok) {
        // The worker only read; what it brought back goes in on this thread.
        applyReadBack(config, outcome);
        return true;
    }
    fail(io, std::string(jobName(job)) + " failed: " + resultText(outcome.result) + std::string(alreadyDone));
    return false;
}

bool openDevice(ConfigContext& config, CommandIo& io)
{
    return openKeyboard(config.device, io);
}

} // namespace

int readCommand(std::span<const std::string> args, CommandIo& io)
{
    std::string out;
    if (args.size() == 2 && (args[0] == "-o" || args[0] == "--output"))
        out = args[1];
    else if (args.size() == 1 && args[0].rfind("--output=", 0) == 0)
        out = args[0].substr(9);
    if (out.empty())
        return usageError(io, "usage: tr60ctl read -o OUT");
    const auto config = clearedConfiguration();
    if (!openDevice(*config, io) || !runJob(kJobReadAll, *config, io))
        return kExitFailure;
    if (!saveProfileFor(*config, out, io))
        return kExitFailure;
    io.out << "OK!\n";
    return kExitOk;
}

// Loads the profile before the keyboard is opened: a profile that cannot
// be loaded leaves the keyboard untouched.
int writeJobs(std::span<const std::string> args, CommandIo& io, std::string_view usage,
              std::initializer_list<int> jobs)
{
    int code = kExitOk;
    if (!expectArguments(args, 1, usage, io, code))
        return code;
    const auto config = clearedConfiguration();
    if (!loadProfileFor(*config, args[0], io))
        return kExitFailure;
    if (!openDevice(*config, io))
        return kExitFailure;
    // A later job's failure says what the earlier ones did: the keyboard
    // holds the new keys then, whatever became of its colours.
    std::string alreadyDone;
    for (int job : jobs) {
        if (!runJob(job, *config, io, alreadyDone))
            return kExitFailure;
        alreadyDone = job == kJobWriteKeys ? " (the keys were written)" : "";
    }
    io.out << "OK!\n";
    return kExitOk;
}

int writeKeysCommand(std::span<const std::string> args, CommandIo& io)
{
    return writeJobs(args, io, "write-keys PROFILE", {kJobWriteKeys});
}

int writeColoursCommand(std::span<const std::string> args, CommandIo& io)
{
    return writeJobs(args, io, "write-colours PROFILE", {kJobWriteColours});
}

int writeCommand(std::span<const std::string> args, CommandIo& io)
{
    return writeJobs(args, io, "write PROFILE", {kJobWriteKeys, kJobWriteColours});
}

} // namespace tr60::cli
