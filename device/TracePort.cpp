#include "device/TracePort.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

#include "platform/FileAccess.h"

namespace tr60 {

std::unique_ptr<ReportPort> TracePort::wrap(std::unique_ptr<ReportPort> inner, const std::string& path,
                                            std::string& reason)
{
    int fd = -1;
    if (const FileResult opened = openForAppending(path, fd); !opened) {
        reason = "cannot open the trace file: " + renderResult(opened, kLanguageEnglishTag);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) {
        reason = "cannot open the trace file " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ReportPort>(new TracePort(std::move(inner), file, path));
}

TracePort::TracePort(std::unique_ptr<ReportPort> inner, std::FILE* file, std::string path)
    : inner_(std::move(inner)), file_(file), path_(std::move(path))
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
    // A trace that cannot be written must not break the exchange itself; the
    // reason is kept and shown with the port's next error.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        traceError_ = "writing the trace file " + path_ + " failed: " + std::strerror(errno);
    }
}

bool TracePort::writeReport(std::span<const std::uint8_t, kReportSize> report)
{
    if (!inner_->writeReport(report)) {
        return false;
    }
    log('>', report.subspan<1>());
    return true;
}

bool TracePort::readReport(std::span<std::uint8_t, kPayloadSize> payload, std::chrono::milliseconds timeout)
{
    if (!inner_->readReport(payload, timeout)) {
        return false;
    }
    log('<', payload);
    return true;
}

std::string TracePort::error() const
{
    std::string reason = inner_->error();
    if (!traceError_.empty()) {
        reason += reason.empty() ? traceError_ : " (" + traceError_ + ")";
    }
    return reason;
}

} // namespace tr60
