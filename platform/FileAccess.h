// Whole files, the one way every part of the program reads and replaces them.
//
// Reading opens without blocking and checks what was opened before reading
// anything: a FIFO without a writer, a device or a folder is refused at once
// (open() on a FIFO would otherwise wait for a writer forever), and a file
// longer than the caller's bound is refused rather than read.
//
// Replacing never writes into the file it replaces. The new content goes to
// an unnamed temporary file (O_TMPFILE) in the target's folder, created 0600
// and written through the descriptor that created it; once it is complete
// and on the disk it gets the mode (and, where permitted, the owner) of the
// file it replaces, is linked in under a temporary name and renamed over the
// target, and the folder is synced. A process killed before that leaves
// nothing behind; a failure leaves the previous file intact. Where the file
// system has no O_TMPFILE, a named temporary (same mode, same descriptor) is
// used instead and removed on every failure.
//
// A symbolic link is followed to the file it names (the link stays a link);
// anything but a regular file at the end of the chain (a FIFO, a device, a
// folder) is refused, as is a chain of links that never ends.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/Result.h"

namespace tr60 {

enum class FileCode {
    ok = 0,
    notFound,       // there is no file at the path
    cannotOpen,     // the file (or the folder it should be in) cannot be opened
    notRegularFile, // a FIFO, a device, a folder, a socket
    tooLarge,       // longer than the reader's bound
    cannotRead,
    cannotCreate, // no temporary file beside the target
    cannotWrite,
    cannotReplace, // the temporary could not take the target's place
    cannotLock,
};

// The sentence for a code; the detail names the path and the system's reason.
TR60HWI_EXPORT Bilingual describe(FileCode code);

using FileResult = Result<FileCode>;

// A tooLarge failure in both languages: "<path>: N bytes, at most M", or
// "more than M bytes" where the size is not known (no path where there is none).
[[nodiscard]] TR60HWI_EXPORT FileResult tooLargeFailure(const std::string& path,
                                                        std::optional<std::uint64_t> size,
                                                        std::uint64_t maxBytes);

// A file opened for reading; closed (and any lock released) with the object.
class TR60HWI_EXPORT InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens a regular file of at most `maxBytes` bytes (see above).
    [[nodiscard]] static FileResult open(const std::string& path, std::uint64_t maxBytes, InputFile& file);

    // Opens as `open` does, creating an empty file (mode 0600) when there is
    // none, and holds an exclusive lock on it until the object is closed. A
    // file replaced while this waited for the lock is opened again, so the
    // lock always belongs to the file that is at the path.
    [[nodiscard]] static FileResult openLocked(const std::string& path, std::uint64_t maxBytes,
                                               InputFile& file);

    bool isOpen() const { return fd_ >= 0; }
    // The size when opened.
    std::uint64_t size() const { return size_; }
    const std::string& path() const { return path_; }

    // Up to `size` bytes into `buffer`; `got` is 0 at the end. Reading past
    // `maxBytes` (a file that grew) fails with tooLarge.
    [[nodiscard]] FileResult read(char* buffer, std::size_t size, std::size_t& got);
    // Everything from the current position to the end.
    [[nodiscard]] FileResult readRest(std::string& bytes);

    void close();

private:
    void adopt(int fd, std::uint64_t size, std::uint64_t maxBytes, const std::string& path);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t maxBytes_ = 0;
    std::uint64_t consumed_ = 0;
    std::string path_;
};

// Every byte of a regular file of at most `maxBytes` bytes. `bytes` is left
// as it was on failure.
[[nodiscard]] TR60HWI_EXPORT FileResult readWholeFile(const std::string& path, std::uint64_t maxBytes,
                                                      std::string& bytes);

// Mode bits a newly created file gets (before the process's umask); a file
// that is replaced keeps its own.
inline constexpr mode_t kNewFileMode = 0666;
inline constexpr mode_t kPrivateFileMode = 0600;

// The replacement of one file in progress (see above). Nothing at the
// target changes until commit() succeeds; an object destroyed before that
// leaves no trace.
class TR60HWI_EXPORT FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Resolves the target and creates the temporary file beside it.
    [[nodiscard]] FileResult begin(const std::string& path, mode_t newFileMode = kNewFileMode);
    // Buffered (a long run goes out at once); the first failure is kept and
    // given again by commit().
    [[nodiscard]] FileResult write(std::string_view bytes);
    // Writes out, syncs and puts the new file in the target's place.
    [[nodiscard]] FileResult commit();

    // The file that is replaced: the path with its links followed.
    const std::string& target() const { return target_; }

private:
    [[nodiscard]] FileResult flushBuffer();
    void abandon();

    int fd_ = -1;
    std::string requested_;
    std::string target_;
    std::string namedTemporary_; // set while a named temporary exists
    mode_t finalMode_ = 0;
    bool keepOwner_ = false;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    std::string buffer_;
    FileResult failure_;
};

// The whole replacement in one call.
[[nodiscard]] TR60HWI_EXPORT FileResult replaceFile(const std::string& path, std::string_view bytes,
                                                    mode_t newFileMode = kNewFileMode);

// Opens a file for appending without waiting on a FIFO that has no reader
// (that fails at once with ENXIO) and without creating anything but a
// regular file. Gives the descriptor in `fd` (the caller closes it).
[[nodiscard]] TR60HWI_EXPORT FileResult openForAppending(const std::string& path, int& fd);

} // namespace tr60
