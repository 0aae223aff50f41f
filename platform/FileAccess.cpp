#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tr60 {

Bilingual describe(FileCode code)
{
    switch (code) {
    case FileCode::ok:
        return {"完成", "done"};
    case FileCode::notFound:
        return {"文件不存在", "there is no such file"};
    case FileCode::cannotOpen:
        return {"无法打开文件", "cannot open the file"};
    case FileCode::notRegularFile:
        return {"不是普通文件", "not a regular file"};
    case FileCode::tooLarge:
        return {"文件太大", "the file is too large"};
    case FileCode::cannotRead:
        return {"无法读取文件", "cannot read the file"};
    case FileCode::cannotCreate:
        return {"无法在文件所在的文件夹中创建临时文件",
                "cannot create a temporary file in the file's folder"};
    case FileCode::cannotWrite:
        return {"无法写入文件", "cannot write the file"};
    case FileCode::cannotReplace:
        return {"无法替换文件", "cannot replace the file"};
    case FileCode::cannotLock:
        return {"无法锁定文件", "cannot lock the file"};
    }
    return {"文件错误", "file error"};
}

namespace {

FileResult failure(FileCode code, const std::string& path, int error)
{
    return FileResult::failure(code, path + ": " + std::strerror(error));
}

FileResult failure(FileCode code, const std::string& path, std::string_view what, std::string_view whatZh)
{
    return FileResult::failure(code, path + ": " + std::string(what), path + "：" + std::string(whatZh));
}

} // namespace

FileResult tooLargeFailure(const std::string& path, std::optional<std::uint64_t> size, std::uint64_t maxBytes)
{
    const std::string most = std::to_string(maxBytes);
    std::string en =
        size ? std::to_string(*size) + " bytes, at most " + most : "more than " + most + " bytes";
    std::string zh =
        size ? std::to_string(*size) + " 字节，最多 " + most + " 字节" : "超过 " + most + " 字节";
    if (path.empty())
        return FileResult::failure(FileCode::tooLarge, std::move(en), std::move(zh));
    return failure(FileCode::tooLarge, path, en, zh);
}

namespace {

void closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Anything but a regular file is refused before a byte is read: a device
// may never end, a FIFO may never give anything.
FileResult checkRegular(const std::string& path, const struct stat& info, std::uint64_t maxBytes)
{
    if (S_ISDIR(info.st_mode))
        return failure(FileCode::notRegularFile, path, EISDIR);
    if (S_ISFIFO(info.st_mode))
        return failure(FileCode::notRegularFile, path, "a FIFO", "这是命名管道");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return failure(FileCode::notRegularFile, path, "a device", "这是设备");
    if (!S_ISREG(info.st_mode))
        return failure(FileCode::notRegularFile, path, "a socket", "这是套接字");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return tooLargeFailure(path, static_cast<std::uint64_t>(info.st_size), maxBytes);
    return {};
}

// Opens without waiting (O_NONBLOCK: a FIFO without a writer would block
// open() itself), checks what it is, then reads block as usual.
FileResult openChecked(const std::string& path, int flags, std::uint64_t maxBytes, int& fd, struct stat& info)
{
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, kPrivateFileMode);
    if (fd < 0)
        return failure(errno == ENOENT ? FileCode::notFound : FileCode::cannotOpen, path, errno);
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return failure(FileCode::cannotOpen, path, error);
    }
    if (FileResult checked = checkRegular(path, info, maxBytes); !checked) {
        ::close(fd);
        fd = -1;
        return checked;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return {};
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with every symbolic link at its end followed (the folders on the
// way are left to the kernel). A chain longer than the kernel's own limit is
// a loop.
FileResult followLinks(const std::string& path, std::string& target)
{
    constexpr int kMostLinks = 40; // the kernel's MAXSYMLINKS
    std::string at = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                target = at; // a new file (possibly named by a dangling link)
                return {};
            }
            return failure(FileCode::cannotOpen, path, errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            target = at;
            return {};
        }
        std::string link(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
        const ssize_t length = ::readlink(at.c_str(), link.data(), link.size());
        if (length < 0)
            return failure(FileCode::cannotOpen, path, errno);
        link.resize(static_cast<std::size_t>(length));
        at = !link.empty() && link.front() == '/' ? link : folderOf(at) + "/" + link;
    }
    return failure(FileCode::cannotReplace, path, ELOOP);
}

// The process's umask, read without changing it (umask() cannot be read
// without setting it, which would race other threads creating files).
mode_t currentUmask()
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    mode_t mask = 022;
    if (status == nullptr)
        return mask;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

std::string temporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

FileResult writeAll(int fd, std::string_view bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failure(FileCode::cannotWrite, path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

void syncFolder(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// --- Reading -----------------------------------------------------------------

InputFile::~InputFile()
{
    close();
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), maxBytes_(other.maxBytes_),
      consumed_(other.consumed_), path_(std::move(other.path_))
{
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        maxBytes_ = other.maxBytes_;
        consumed_ = other.consumed_;
        path_ = std::move(other.path_);
    }
    return *this;
}

void InputFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void InputFile::adopt(int fd, std::uint64_t size, std::uint64_t maxBytes, const std::string& path)
{
    fd_ = fd;
    size_ = size;
    maxBytes_ = maxBytes;
    consumed_ = 0;
    path_ = path;
}

FileResult InputFile::open(const std::string& path, std::uint64_t maxBytes, InputFile& file)
{
    file.close();
    int fd = -1;
    struct stat info {};
    if (FileResult opened = openChecked(path, O_RDONLY, maxBytes, fd, info); !opened)
        return opened;
    file.adopt(fd, static_cast<std::uint64_t>(info.st_size), maxBytes, path);
    return {};
}

FileResult InputFile::openLocked(const std::string& path, std::uint64_t maxBytes, InputFile& file)
{
    file.close();
    // Bounded: each retry means another process replaced the file meanwhile.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int fd = -1;
        struct stat info {};
        if (FileResult opened = openChecked(path, O_RDONLY | O_CREAT, maxBytes, fd, info); !opened)
            return opened;
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            return failure(FileCode::cannotLock, path, error);
        }
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino) {
            // Size again: it may have changed while this waited.
            if (::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
                ::close(fd);
                return tooLargeFailure(path, static_cast<std::uint64_t>(info.st_size), maxBytes);
            }
            file.adopt(fd, static_cast<std::uint64_t>(info.st_size), maxBytes, path);
            return {};
        }
        ::close(fd); // replaced (or removed) while waiting: lock what is there now
    }
    return failure(FileCode::cannotLock, path, "the file keeps being replaced", "文件不断被替换");
}

FileResult InputFile::read(char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    if (fd_ < 0)
        return failure(FileCode::cannotRead, path_, EBADF);
    // One byte more than allowed tells a file that grew past the bound.
    const std::uint64_t room = maxBytes_ - std::min(maxBytes_, consumed_) + 1;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, room));
    while (true) {
        const ssize_t n = ::read(fd_, buffer, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(FileCode::cannotRead, path_, errno);
        consumed_ += static_cast<std::uint64_t>(n);
        if (consumed_ > maxBytes_)
            return tooLargeFailure(path_, std::nullopt, maxBytes_);
        got = static_cast<std::size_t>(n);
        return {};
    }
}

FileResult InputFile::readRest(std::string& bytes)
{
    std::string content;
    content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size_, maxBytes_)) + 1);
    char chunk[65536];
    while (true) {
        std::size_t got = 0;
        if (FileResult result = read(chunk, sizeof chunk, got); !result)
            return result;
        if (got == 0)
            break;
        content.append(chunk, got);
    }
    bytes = std::move(content);
    return {};
}

FileResult readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes)
{
    InputFile file;
    if (FileResult opened = InputFile::open(path, maxBytes, file); !opened)
        return opened;
    return file.readRest(bytes);
}

// --- Replacing ---------------------------------------------------------------

FileReplacement::~FileReplacement()
{
    abandon();
}

void FileReplacement::abandon()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!namedTemporary_.empty())
        ::unlink(namedTemporary_.c_str());
    namedTemporary_.clear();
}

FileResult FileReplacement::begin(const std::string& path, mode_t newFileMode)
{
    abandon();
    requested_ = path;
    buffer_.clear();
    failure_ = {};
    if (FileResult followed = followLinks(path, target_); !followed)
        return followed;

    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
        if (FileResult checked = checkRegular(path, info, UINT64_MAX); !checked)
            return checked;
        finalMode_ = info.st_mode & 07777;
        keepOwner_ = info.st_uid != ::geteuid() || info.st_gid != ::getegid();
        owner_ = info.st_uid;
        group_ = info.st_gid;
    } else if (errno == ENOENT) {
        finalMode_ = newFileMode & ~currentUmask() & 07777;
        keepOwner_ = false;
    } else {
        return failure(FileCode::cannotOpen, path, errno);
    }

    // 0600 until the content is complete: a private file's content is never
    // readable by others, not even for a moment.
    fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivateFileMode);
    if (fd_ >= 0)
        return {};
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return failure(FileCode::cannotCreate, path, errno);
    // No O_TMPFILE on this file system: a named temporary of our own.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(target_);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
        if (fd_ >= 0) {
            namedTemporary_ = name;
            return {};
        }
        if (errno != EEXIST)
            return failure(FileCode::cannotCreate, path, errno);
    }
    return failure(FileCode::cannotCreate, path, EEXIST);
}

FileResult FileReplacement::flushBuffer()
{
    if (failure_.ok() && !buffer_.empty())
        failure_ = writeAll(fd_, buffer_, requested_);
    buffer_.clear();
    return failure_;
}

FileResult FileReplacement::write(std::string_view bytes)
{
    constexpr std::size_t kBufferSize = 256 * 1024;
    // A run at least this long goes out at once, after what is buffered:
    // copying it into the buffer would cost more than the call it saves
    // (a profile's encoder hands over 64 KiB slices).
    constexpr std::size_t kDirectSize = 16 * 1024;
    if (fd_ < 0)
        return failure(FileCode::cannotWrite, requested_, EBADF);
    if (!failure_)
        return failure_;
    if (bytes.size() >= kDirectSize || buffer_.size() + bytes.size() > kBufferSize) {
        if (FileResult flushed = flushBuffer(); !flushed)
            return flushed;
        if (bytes.size() >= kDirectSize)
            return failure_ = writeAll(fd_, bytes, requested_);
    }
    if (buffer_.capacity() < kBufferSize)
        buffer_.reserve(kBufferSize);
    buffer_.append(bytes);
    return {};
}

FileResult FileReplacement::commit()
{
    if (fd_ < 0)
        return failure(FileCode::cannotWrite, requested_, EBADF);
    if (FileResult flushed = flushBuffer(); !flushed) {
        abandon();
        return flushed;
    }
    if (::fsync(fd_) != 0) {
        const FileResult synced = failure(FileCode::cannotWrite, requested_, errno);
        abandon();
        return synced;
    }
    if (keepOwner_)
        (void)::fchown(fd_, owner_, group_); // permitted to root (or for a group of ours) only
    if (::fchmod(fd_, finalMode_) != 0) {
        const FileResult moded = failure(FileCode::cannotWrite, requested_, errno);
        abandon();
        return moded;
    }
    if (namedTemporary_.empty()) {
        // Give the unnamed file a name beside the target, then rename: the
        // name exists only between these two calls.
        const std::string descriptor = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 100 && namedTemporary_.empty(); ++attempt) {
            const std::string name = temporaryName(target_);
            if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                namedTemporary_ = name;
            } else if (errno != EEXIST) {
                const FileResult linked = failure(FileCode::cannotCreate, requested_, errno);
                abandon();
                return linked;
            }
        }
        if (namedTemporary_.empty()) {
            abandon();
            return failure(FileCode::cannotCreate, requested_, EEXIST);
        }
    }
    if (::close(std::exchange(fd_, -1)) != 0) {
        const FileResult closed = failure(FileCode::cannotWrite, requested_, errno);
        abandon();
        return closed;
    }
    if (::rename(namedTemporary_.c_str(), target_.c_str()) != 0) {
        const FileResult renamed = failure(FileCode::cannotReplace, requested_, errno);
        abandon();
        return renamed;
    }
    namedTemporary_.clear();
    syncFolder(target_);
    return {};
}

FileResult replaceFile(const std::string& path, std::string_view bytes, mode_t newFileMode)
{
    FileReplacement replacement;
    if (FileResult begun = replacement.begin(path, newFileMode); !begun)
        return begun;
    if (FileResult written = replacement.write(bytes); !written)
        return written;
    return replacement.commit();
}

// --- Appending ---------------------------------------------------------------

FileResult openForAppending(const std::string& path, int& fd)
{
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return failure(FileCode::cannotOpen, path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        closeKeepingErrno(fd);
        fd = -1;
        return failure(FileCode::cannotOpen, path, error);
    }
    // A FIFO that opened has a reader; a terminal or /dev/null is fine too.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return {};
}

} // namespace tr60
