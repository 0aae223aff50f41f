// Profile files (".pro"): the whole configuration as an XML document.
//
// saveProfile writes UTF-8 without a byte-order mark, CR LF after every
// line, no indentation. It replaces the file atomically (platform/
// FileAccess.h): a failed save leaves the previous file as it was, and a
// save writes the whole configuration or fails with a reason.
//
// loadProfile reads a profile in any encoding the file layer recognises.
// It replaces the configuration whole; entries the file does not supply get
// the values after "Clear". Elements outside the model (key numbers outside
// 1..84, levels other than 0 and 1, item indexes outside 0..65535) are
// skipped. A file that cannot be read, or that is not a profile at all (no
// "TR60" root), leaves the configuration exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace tr60 {

// Limits of what a load takes from a file.
// Item indexes ("x" "ID") outside 0..kProfileMaxItemIndex are skipped.
inline constexpr long kProfileMaxItemIndex = 65535;
// Lists nested deeper than this are not read (the program's own nest two
// deep); it keeps a crafted file from exhausting the stack.
inline constexpr int kProfileMaxListDepth = 8;
// Items a whole profile may create, gaps included: about four times the
// largest profile the program can produce (168 lists of 1599 items), and
// no more than one per kProfileUnitsPerItem characters of the file (but
// always 65 536): an item costs some 110 bytes in memory, so a small file of
// "x" elements with large IDs must not create millions. A file asking for
// more is refused.
inline constexpr std::size_t kProfileMaxItems = std::size_t{1} << 20;
inline constexpr std::size_t kProfileUnitsPerItem = 8;
// The longest item text, in UTF-16 code units (a character beyond U+FFFF
// counts two). The program's own items are key names and short texts; an
// item this long still fits one start tag escaped six times over. A save of
// a longer item fails, and a load of a file holding one is refused: what is
// loaded can always be saved again.
inline constexpr std::size_t kProfileMaxItemText = 4096;
// The largest profile file read: the largest profile the program writes is
// about 39 MB (UTF-8; twice that in UTF-16), so 128 MiB leaves room.
inline constexpr std::uint64_t kProfileMaxFileBytes = std::uint64_t{128} << 20;

// A profile may hold one element per this many characters (and always
// 65 536): the program's own hold one per 50 or more. It keeps the index of
// a hostile file (nothing but "<a>") from growing ten times its size.
inline constexpr std::size_t kProfileUnitsPerElement = 24;

enum class ProfileCode {
    ok = 0,
    fileNotFound,   // detail: the path and the system's reason
    notRegularFile, // a FIFO, a device, a folder
    fileTooLarge,   // more than kProfileMaxFileBytes
    cannotRead,
    cannotWrite, // a file already at the path is left as it was
    notAProfile, // no "TR60" element
    cutShort,    // "TR60" never closed
    tooManyItems,
    tooManyElements, // more than kProfileUnitsPerElement allows
    itemTooLong,     // detail: where
    tooComplex,      // the document cannot be built (the engine's limits)
    outOfMemory,
};

Bilingual describe(ProfileCode code);

using ProfileResult = Result<ProfileCode>;

class ConfigContext;
class XmlDocument;

// Failures name the file (or where in the configuration) in their detail.
[[nodiscard]] ProfileResult saveProfile(const ConfigContext& config, const std::string& path);
[[nodiscard]] ProfileResult loadProfile(ConfigContext& config, const std::string& path);

// The same load from a file's bytes already in memory.
[[nodiscard]] ProfileResult loadProfileBytes(ConfigContext& config, std::string_view bytes);

// The document saveProfile writes (exposed for tools and benchmarks); a
// failure when the configuration cannot be written whole.
[[nodiscard]] ProfileResult buildProfileDocument(const ConfigContext& config, XmlDocument& document);
// The configuration a parsed document holds, applied to `config` only when
// the document is a profile; otherwise a failure and `config` unchanged.
[[nodiscard]] ProfileResult applyProfileDocument(ConfigContext& config, XmlDocument& document);

} // namespace tr60
