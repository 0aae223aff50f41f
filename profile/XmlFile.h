// The file layer of XmlDocument: finds out which encoding a file's text is
// in, converts between its bytes and the engine's UTF-16 text, and records
// what it did in the document's result text.
//
// Reading: a byte-order mark decides (EF BB BF, FF FE 00 00, 00 00 FE FF,
// FF FE, FE FF); without one, the declared encoding (the XML declaration's
// "encoding", or an HTML content-type charset); without either, UTF-8.
// UTF-8 and UTF-16 are converted here directly; other code pages go through
// iconv. Null code units are dropped. Writing uses the text's declared
// encoding (UTF-8 without one) and writes a mark only when the document's
// flags ask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileAccess.h"

namespace tr60 {
class XmlDocument;
}

namespace tr60::xmlfile {

inline constexpr int kCodePageUtf8 = 65001;
inline constexpr int kCodePageUtf16LE = 1200;
inline constexpr int kCodePageUtf16BE = 1201;
inline constexpr int kCodePageUtf32 = 65005;
inline constexpr int kCodePageUtf32LE = 12000;
inline constexpr int kCodePageUtf32BE = 12001;

struct ReadResult {
    std::u16string text;
    unsigned bomFlags = 0; // kXmlBom... of the mark found
    std::string encoding;  // as found or chosen ("UTF-8", "GBK", ...)
};

// A failure (with "file_error" recorded in the document's result text) when
// the file cannot be opened or read, is not a regular file, or holds more
// than `maxBytes` bytes.
[[nodiscard]] FileResult readFile(const std::string& path, std::uint64_t maxBytes, ReadResult& out,
                                  XmlDocument& log);
[[nodiscard]] FileResult readBytes(std::string_view bytes, std::uint64_t maxBytes, ReadResult& out,
                                   XmlDocument& log);

// Replaces the file atomically (platform/FileAccess.h); a failure (with
// "file_error") leaves the previous file as it was.
[[nodiscard]] FileResult writeFile(const std::string& path, const std::u16string& text, unsigned flags,
                                   XmlDocument& log);

// The Windows code page of an encoding name, or -1. Names beginning with
// "UTF-32" in exactly these capitals give 65005; others are looked up
// lower-cased.
int codePageOf(std::string_view name);
// How many names the table holds.
std::size_t charsetNameCount();

// The declared encoding in the first bytes of a document ("" when none).
std::string declaredEncoding(std::string_view head);
std::string declaredEncoding(std::u16string_view head);

} // namespace tr60::xmlfile
