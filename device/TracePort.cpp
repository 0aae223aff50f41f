#include "device/TracePort.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

#include "platform/FileAccess.h"

namespace tr60 {

OpenedPort TracePort::wrap(std::unique_ptr<ReportPort> inner, const std::string& path, std::FILE* warnings)
{
    int fd = -1;
    if (const FileResult opened = openForAppending(path, fd); !opened) {
        return {nullptr, failureFrom(DeviceCode::traceUnwritable, opened)};
    }
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) {
        const DeviceResult failed =
            DeviceResult::failure(DeviceCode::traceUnwritable, path + ": " + std::strerror(errno));
        ::close(fd);
        return {nullptr, failed};
    }
    return {std::unique_ptr<ReportPort>(new TracePort(std::move(inner), file, path, warnings)), {}};
}

TracePort::TracePort(std::unique_ptr<ReportPort> inner, std::FILE* file, std::string path,
                     std::FILE* warnings)
    : inner_(std::move(inner)), file_(file), path_(std::move(path)), warnings_(warnings)
{
}

TracePort::~TracePort()
{
    std::fclose(file_);
}

void TracePort::log(char direction, std::span<const std::uint8_t> payload)
{
    std::string line;
    line.reserve(2 + payload.size() * 2 + 1);
    line += direction;
    line += ' ';
    line += toHex(payload);
    line += '\n';
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0) {
        return;
    }
    // The report itself went through: the exchange goes on, and the user
    // learns once that the trace is incomplete.
    if (!warned_ && warnings_ != nullptr) {
        warned_ = true;
        const int error = errno;
        const DeviceResult why = DeviceResult::failure(
            DeviceCode::traceUnwritable, path_ + ": " + (error != 0 ? std::strerror(error) : "write failed"));
        std::fprintf(warnings_, "tr60: %s\n", renderResult(why, kLanguageEnglishTag).c_str());
        std::fflush(warnings_);
    }
}

DeviceResult TracePort::writeReport(std::span<const std::uint8_t, kReportSize> report)
{
    DeviceResult result = inner_->writeReport(report);
    if (result) {
        log('>', report.subspan<1>());
    }
    return result;
}

DeviceResult TracePort::readReport(std::span<std::uint8_t, kPayloadSize> payload,
                                   std::chrono::milliseconds timeout)
{
    DeviceResult result = inner_->readReport(payload, timeout);
    if (result) {
        log('<', payload);
    }
    return result;
}

} // namespace tr60
