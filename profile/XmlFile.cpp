#include "profile/XmlFile.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "profile/CharsetNames.h"
#include "profile/MemoryAdvice.h"
#include "profile/TextEncoding.h"
#include "profile/XmlDocument.h"
#include "profile/XmlEntities.h"

namespace tr60::xmlfile {

namespace {

constexpr std::size_t kHeadSize = 1024;
constexpr std::size_t kChunkSize = 256 * 1024;

// --- Result entries ----------------------------------------------------------

std::string quoted(std::string_view name, std::string_view value)
{
    std::string out = " ";
    out += name;
    out += "=\"";
    for (char c : value) {
        const std::string_view entity = xml::entityFor(static_cast<unsigned char>(c), true);
        if (entity.empty())
            out += c;
        else
            out += entity;
    }
    out += '"';
    return out;
}

std::string number(std::string_view name, std::size_t value)
{
    char digits[24];
    const auto done = std::to_chars(digits, digits + sizeof digits, value);
    return quoted(name, std::string_view(digits, static_cast<std::size_t>(done.ptr - digits)));
}

// Records "file_error" with the reason and gives the failure back.
FileResult fileError(XmlDocument& log, FileResult failure)
{
    log.addResult("file_error", quoted("msg", renderResult(failure, kLanguageEnglishTag)));
    return failure;
}

// --- Byte-order marks, in the order they are tried ----------------------------

struct ByteOrderMark {
    std::string_view bytes;
    const char* encoding;
    unsigned flag; // kXmlBom...
    int codePage;
};
// UTF-32's marks come before UTF-16's: FF FE 00 00 would otherwise read as
// UTF-16 with every other unit a null, and characters beyond U+FFFF would
// be cut in two. They set no document bit; the declared encoding decides
// whether a write marks the file again.
constexpr ByteOrderMark kMarks[] = {{"\xEF\xBB\xBF", "UTF-8", kXmlBomUtf8, kCodePageUtf8},
                                    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE", 0, kCodePageUtf32LE},
                                    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE", 0, kCodePageUtf32BE},
                                    {"\xFF\xFE", "UTF-16LE", kXmlBomUtf16LE, kCodePageUtf16LE},
                                    {"\xFE\xFF", "UTF-16BE", kXmlBomUtf16BE, kCodePageUtf16BE}};

// --- Byte sources --------------------------------------------------------------

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes; fewer only at the end or on an error.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    virtual bool failed() const = 0;
    virtual FileResult failure() const = 0;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(InputFile& file) : file_(file) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        std::size_t total = 0;
        while (total < size && failure_.ok()) {
            std::size_t got = 0;
            failure_ = file_.read(buffer + total, size - total, got);
            if (got == 0)
                break;
            total += got;
        }
        return total;
    }
    bool failed() const override { return !failure_.ok(); }
    FileResult failure() const override { return failure_; }

private:
    InputFile& file_;
    FileResult failure_;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, bytes_.size());
        std::memcpy(buffer, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }
    bool failed() const override { return false; }
    FileResult failure() const override { return {}; }

private:
    std::string_view bytes_;
};

// --- Code pages and iconv --------------------------------------------------------

struct IconvHandle {
    iconv_t handle = reinterpret_cast<iconv_t>(-1);
    ~IconvHandle()
    {
        if (ok())
            iconv_close(handle);
    }
    bool ok() const { return handle != reinterpret_cast<iconv_t>(-1); }
};

// Opens a conversion between UTF-16LE and the code page (`toCodePage`: from
// UTF-16LE to it), trying the names iconv knows the code page by.
bool openConversion(IconvHandle& conversion, int codePage, std::string_view declared, bool toCodePage)
{
    std::vector<std::string> names;
    auto add = [&](std::string name) { names.push_back(std::move(name)); };
    switch (codePage) {
    case kCodePageUtf32:
        add(std::string(declared));
        add("UTF-32");
        break;
    case kCodePageUtf32LE:
        add("UTF-32LE");
        break;
    case kCodePageUtf32BE:
        add("UTF-32BE");
        break;
    case 65000:
        add("UTF-7");
        break;
    case 20127:
        add("ASCII");
        break;
    case 20866:
        add("KOI8-R");
        break;
    case 21866:
        add("KOI8-U");
        break;
    case 10000:
        add("MACINTOSH");
        break;
    case 10007:
        add("MAC-CYRILLIC");
        break;
    case 10029:
        add("MAC-CENTRALEUROPE");
        break;
    case 936:
        add("GBK");
        break;
    case 20936:
        add("EUC-CN");
        break;
    case 51936:
        add("EUC-CN");
        break;
    case 54936:
        add("GB18030");
        break;
    case 950:
        add("BIG5");
        break;
    case 932:
        add("CP932");
        break;
    case 949:
        add("CP949");
        break;
    case 1361:
        add("JOHAB");
        break;
    case 51949:
        add("EUC-KR");
        break;
    case 20932:
    case 51932:
        add("EUC-JP");
        break;
    case 50220:
    case 50221:
    case 50222:
        add("ISO-2022-JP");
        break;
    case 50225:
        add("ISO-2022-KR");
        break;
    case 50227:
        add("ISO-2022-CN");
        break;
    case 20000:
        add("EUC-TW");
        break;
    case 38598:
        add("ISO-8859-8");
        break;
    case 708:
        add("ISO-8859-6");
        break;
    default:
        break;
    }
    if (codePage > 28590 && codePage <= 28606)
        add("ISO-8859-" + std::to_string(codePage - 28590));
    if (codePage > 20000 && codePage < 21100)
        add("IBM" + std::to_string(codePage - 20000));
    add("CP" + std::to_string(codePage));
    add("IBM" + std::to_string(codePage));
    add("WINDOWS-" + std::to_string(codePage));
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        conversion.handle =
            toCodePage ? iconv_open(name.c_str(), "UTF-16LE") : iconv_open("UTF-16LE", name.c_str());
        if (conversion.ok())
            return true;
    }
    return false;
}

// --- Declared encodings --------------------------------------------------------------

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from = 0)
{
    if (needle.size() > text.size())
        return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && lower(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value after `key` = in `text`, quoted or not.
std::string valueAfter(std::string_view text, std::size_t at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '=')
        return {};
    ++at;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at >= text.size())
        return {};
    std::size_t end = at;
    if (text[at] == '"' || text[at] == '\'') {
        const char quote = text[at++];
        end = text.find(quote, at);
        if (end == std::string_view::npos)
            return {};
    } else {
        while (end < text.size() && !isBlank(text[end]) && text[end] != ';' && text[end] != '"' &&
               text[end] != '\'' && text[end] != '>' && text[end] != '/')
            ++end;
    }
    return std::string(text.substr(at, std::min<std::size_t>(end - at, 100)));
}

// --- Reading ---------------------------------------------------------------------------

struct Reader {
    ByteSource& source;
    std::size_t expectedSize;
    std::size_t maxBytes;
    ReadResult& out;
    XmlDocument& log;

    // Small files need no more room than they hold.
    std::vector<char> buffer =
        std::vector<char>(std::clamp<std::size_t>(expectedSize + 16, kHeadSize, kChunkSize));
    std::size_t pending = 0; // bytes in `buffer` not yet converted
    std::size_t limit = 0;   // bytes to read at most
    std::size_t totalBytes = 0;
    bool ended = false;

    // Tops up the buffer after the pending bytes; false at the end.
    bool fill()
    {
        if (ended)
            return false;
        // Never more than the file held when it was opened.
        const std::size_t room = std::min(buffer.size() - pending, limit - std::min(limit, totalBytes));
        const std::size_t got = room == 0 ? 0 : source.read(buffer.data() + pending, room);
        totalBytes += got;
        if (got < room || room == 0)
            ended = true;
        pending += got;
        return got > 0;
    }

    bool tooLarge() const { return totalBytes > maxBytes; }

    // The text is reserved once to what the file can give (asking for huge
    // pages when it is big). Units are converted a slice at a time into a
    // small buffer that stays in the cache and appended: no pass to zero the
    // text first, no big second buffer.
    static constexpr std::size_t kSlice = 8192;
    std::size_t written = 0;
    std::vector<char16_t> slice = std::vector<char16_t>(kSlice + 8);

    void startText(std::size_t expectedUnits)
    {
        out.text.reserve(expectedUnits + 1);
        adviseHugePages(out.text.data(), out.text.capacity() * sizeof(char16_t));
    }

    // For conversions that write the text directly.
    char16_t* room(std::size_t units)
    {
        if (out.text.size() < written + units)
            out.text.resize(std::max(written + units, out.text.size() + out.text.size() / 2));
        return out.text.data() + written;
    }

    bool decodeUtf8()
    {
        text::Utf8DecodeState state;
        startText(expectedSize);
        while (true) {
            std::size_t at = 0;
            while (at < pending) {
                const std::size_t size = std::min(kSlice, pending - at);
                const bool last = at + size == pending;
                std::size_t consumed = 0;
                const std::size_t produced =
                    text::decodeUtf8(reinterpret_cast<const unsigned char*>(buffer.data()) + at, size,
                                     slice.data(), ended && last, consumed, state);
                out.text.append(slice.data(), produced);
                at += consumed;
                if (consumed < size && last)
                    break; // a sequence cut by the end of what was read: wait for the rest
                if (consumed == 0)
                    break;
            }
            std::memmove(buffer.data(), buffer.data() + at, pending - at);
            pending -= at;
            if (tooLarge())
                return false;
            if (ended)
                break;
            fill();
        }
        written = out.text.size();
        if (state.nulls != 0)
            log.addResult("nulls_removed", number("count", state.nulls));
        if (state.invalid != 0)
            log.addResult("truncation_error",
                          quoted("encoding", out.encoding) + number("count", state.invalid));
        return true;
    }

    bool decodeUtf16(bool bigEndian)
    {
        std::size_t nulls = 0;
        startText(expectedSize / 2);
        while (true) {
            const std::size_t count = pending / 2;
            const unsigned char* in = reinterpret_cast<const unsigned char*>(buffer.data());
            for (std::size_t from = 0; from < count; from += kSlice) {
                char16_t* o = slice.data();
                for (std::size_t k = from; k < std::min(count, from + kSlice); ++k) {
                    const unsigned a = in[2 * k];
                    const unsigned b = in[2 * k + 1];
                    const char16_t unit = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
                    if (unit == 0)
                        ++nulls;
                    else
                        *o++ = unit;
                }
                out.text.append(slice.data(), static_cast<std::size_t>(o - slice.data()));
            }
            written = out.text.size();
            std::memmove(buffer.data(), buffer.data() + 2 * count, pending - 2 * count);
            pending -= 2 * count;
            if (tooLarge())
                return false;
            if (ended)
                break;
            fill();
        }
        if (bigEndian)
            log.addResult("endian_swap");
        if (nulls != 0)
            log.addResult("nulls_removed", number("count", nulls));
        if (pending != 0)
            log.addResult("truncation_error",
                          quoted("encoding", out.encoding) + quoted("msg", "odd byte at the end"));
        return true;
    }

    bool decodeIconv(iconv_t conversion, bool dropNulls)
    {
        std::size_t nulls = 0;
        std::size_t invalid = 0;
        std::vector<char> converted(2 * buffer.size() + 16);
        startText(expectedSize / 2);
        auto flushConverted = [&](std::size_t bytes) {
            char16_t* o = room(bytes / 2);
            for (std::size_t k = 0; k + 1 < bytes; k += 2) {
                const auto lo = static_cast<unsigned char>(converted[k]);
                const auto hi = static_cast<unsigned char>(converted[k + 1]);
                const char16_t unit = static_cast<char16_t>((hi << 8) | lo);
                if (unit == 0)
                    ++nulls;
                else
                    *o++ = unit;
            }
            written = static_cast<std::size_t>(o - out.text.data());
        };
        while (true) {
            if (dropNulls) {
                const auto end =
                    std::remove(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(pending), '\0');
                nulls += pending - static_cast<std::size_t>(end - buffer.begin());
                pending = static_cast<std::size_t>(end - buffer.begin());
            }
            char* in = buffer.data();
            std::size_t inLeft = pending;
            while (inLeft > 0) {
                char* o = converted.data();
                std::size_t outLeft = converted.size();
                const std::size_t done = iconv(conversion, &in, &inLeft, &o, &outLeft);
                const int error = errno; // before anything else can change it
                flushConverted(converted.size() - outLeft);
                if (done != static_cast<std::size_t>(-1))
                    continue;
                if (error == E2BIG)
                    continue;
                if (error == EINVAL && !ended)
                    break; // cut by the chunk end: wait for the rest
                // Malformed (or cut at the very end): one replacement, one byte on.
                ++invalid;
                *room(1) = 0xFFFD;
                ++written;
                ++in;
                --inLeft;
            }
            std::memmove(buffer.data(), in, inLeft);
            pending = inLeft;
            if (tooLarge())
                return false;
            if (ended)
                break;
            fill();
        }
        // Flush any shift state.
        char* o = converted.data();
        std::size_t outLeft = converted.size();
        iconv(conversion, nullptr, nullptr, &o, &outLeft);
        flushConverted(converted.size() - outLeft);
        if (pending != 0)
            ++invalid;
        if (nulls != 0)
            log.addResult("nulls_removed", number("count", nulls));
        if (invalid != 0)
            log.addResult("truncation_error", quoted("encoding", out.encoding) + number("count", invalid));
        return true;
    }

    FileResult run()
    {
        limit = expectedSize;
        fill();
        std::string_view head(buffer.data(), std::min(pending, kHeadSize));
        std::size_t bom = 0;
        for (const ByteOrderMark& mark : kMarks) {
            if (head.starts_with(mark.bytes)) {
                out.encoding = mark.encoding;
                out.bomFlags = mark.flag;
                bom = mark.bytes.size();
                break;
            }
        }
        bool detected = false;
        if (bom != 0) {
            log.addResult("bom", quoted("encoding", out.encoding));
            std::memmove(buffer.data(), buffer.data() + bom, pending - bom);
            pending -= bom;
        } else {
            // A UTF-16 file without a mark still declares its encoding in
            // ASCII between the nulls.
            std::string visible(head);
            std::erase(visible, '\0');
            out.encoding = declaredEncoding(visible);
            if (out.encoding.empty()) {
                // Nothing declared: this platform's text is UTF-8.
                out.encoding = "UTF-8";
                detected = true;
            }
        }
        expectedSize = expectedSize > bom ? expectedSize - bom : 0;

        const int codePage = codePageOf(out.encoding);
        bool ok = true;
        if (codePage == kCodePageUtf8) {
            ok = decodeUtf8();
            if (detected)
                log.addResult("utf8_detection");
        } else if (codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE) {
            ok = decodeUtf16(codePage == kCodePageUtf16BE);
        } else {
            IconvHandle conversion;
            if (codePage < 0 || !openConversion(conversion, codePage, out.encoding, false)) {
                log.addResult("truncation_error", quoted("encoding", out.encoding) +
                                                      quoted("msg", "no conversion; read as UTF-8"));
                ok = decodeUtf8();
            } else {
                const bool wide = codePage == kCodePageUtf32 || codePage == kCodePageUtf32LE ||
                                  codePage == kCodePageUtf32BE;
                ok = decodeIconv(conversion.handle, !wide);
                log.addResult("converted_to", quoted("encoding", "UTF-16") + quoted("type", out.encoding));
            }
        }
        if (!ok) {
            out.text.clear();
            return fileError(log, tooLargeFailure({}, std::nullopt, maxBytes));
        }
        if (source.failed()) {
            out.text.clear();
            return fileError(log, source.failure());
        }
        out.text.resize(written);
        log.addResult("read", quoted("encoding", out.encoding) + number("length", totalBytes));
        return {};
    }
};

// --- Writing ---------------------------------------------------------------------------

// The encoders of the writer, one per kind of target, each turning a slice
// of the text into bytes for the file; the mirror of the reader's decoders.
class Encoder {
public:
    static constexpr std::size_t kSliceUnits = 64 * 1024;

    explicit Encoder(FileReplacement& file) : file_(file) {}

    bool ok() const { return ok_; }
    std::size_t lost() const { return lost_; }
    std::size_t bytesWritten() const { return total_; }

    void put(const char* data, std::size_t size)
    {
        ok_ = ok_ && (size == 0 || file_.write(std::string_view(data, size)).ok());
        total_ += size;
    }

    // Each gives how many units of the slice it consumed (a surrogate pair
    // or a sequence cut by the slice's end waits for the next one).
    std::size_t utf8(const char16_t* in, std::size_t units, bool final)
    {
        std::size_t consumed = 0;
        put(bytes_.data(), text::encodeUtf8(in, units, bytes_.data(), final, consumed, lost_));
        return consumed;
    }

    std::size_t utf16(const char16_t* in, std::size_t units, bool bigEndian)
    {
        for (std::size_t k = 0; k < units; ++k) {
            bytes_[2 * k + (bigEndian ? 1 : 0)] = static_cast<char>(in[k] & 0xFF);
            bytes_[2 * k + (bigEndian ? 0 : 1)] = static_cast<char>(in[k] >> 8);
        }
        put(bytes_.data(), 2 * units);
        return units;
    }

    // Through iconv from UTF-16LE; what the target cannot hold becomes '?'.
    std::size_t iconvTo(iconv_t conversion, const char16_t* text, std::size_t units, bool final)
    {
        source_.resize(2 * units);
        for (std::size_t k = 0; k < units; ++k) {
            source_[2 * k] = static_cast<char>(text[k] & 0xFF);
            source_[2 * k + 1] = static_cast<char>(text[k] >> 8);
        }
        char* in = source_.data();
        std::size_t inLeft = source_.size();
        while (ok_ && inLeft > 0) {
            char* o = bytes_.data();
            std::size_t outLeft = bytes_.size();
            const std::size_t done = iconv(conversion, &in, &inLeft, &o, &outLeft);
            const int error = errno;
            put(bytes_.data(), bytes_.size() - outLeft);
            if (done != static_cast<std::size_t>(-1) || error == E2BIG)
                continue;
            if (error == EINVAL && !final)
                break;
            ++lost_;
            put("?", 1);
            const std::size_t skip = std::min<std::size_t>(inLeft, 2);
            in += skip;
            inLeft -= skip;
        }
        if (final) {
            char* o = bytes_.data();
            std::size_t outLeft = bytes_.size();
            iconv(conversion, nullptr, nullptr, &o, &outLeft);
            put(bytes_.data(), bytes_.size() - outLeft);
        }
        return units - inLeft / 2;
    }

private:
    FileReplacement& file_;
    std::vector<char> bytes_ = std::vector<char>(4 * kSliceUnits + 16);
    std::vector<char> source_;
    std::size_t lost_ = 0;
    std::size_t total_ = 0;
    bool ok_ = true;
};

} // namespace

// -----------------------------------------------------------------------------

int codePageOf(std::string_view name)
{
    if (name.starts_with("UTF-32"))
        return kCodePageUtf32;
    if (name.empty() || name.size() >= 100)
        return -1;
    char lowered[100];
    for (std::size_t i = 0; i < name.size(); ++i)
        lowered[i] = lower(name[i]);
    const std::string_view key(lowered, name.size());
    const CharsetName* end = kCharsetNames + kCharsetNameCount;
    const CharsetName* found = std::lower_bound(
        kCharsetNames, end, key, [](const CharsetName& e, std::string_view k) { return e.name < k; });
    return found != end && found->name == key ? found->codePage : -1;
}

std::size_t charsetNameCount()
{
    return kCharsetNameCount;
}

std::string declaredEncoding(std::string_view head)
{
    head = head.substr(0, kHeadSize);
    if (head.starts_with("<?xml")) {
        const std::size_t end = head.find("?>");
        const std::string_view declaration = head.substr(0, end);
        const std::size_t at = declaration.find("encoding");
        if (at != std::string_view::npos)
            return valueAfter(declaration, at + 8);
        return {};
    }
    // An HTML document: <meta http-equiv="Content-Type" content="text/html; charset=...">
    // or <meta charset="...">.
    for (std::size_t meta = findNoCase(head, "<meta"); meta != std::string_view::npos;
         meta = findNoCase(head, "<meta", meta + 5)) {
        const std::size_t close = head.find('>', meta);
        const std::string_view tag =
            head.substr(meta, close == std::string_view::npos ? head.npos : close - meta);
        const std::size_t charset = findNoCase(tag, "charset");
        if (charset == std::string_view::npos)
            continue;
        std::string value = valueAfter(tag, charset + 7);
        if (!value.empty())
            return value;
    }
    return {};
}

std::string declaredEncoding(std::u16string_view head)
{
    std::string narrow;
    head = head.substr(0, kHeadSize);
    narrow.reserve(head.size());
    for (char16_t c : head)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return declaredEncoding(narrow);
}

FileResult readFile(const std::string& path, std::uint64_t maxBytes, ReadResult& out, XmlDocument& log)
{
    out = ReadResult{};
    InputFile file;
    if (FileResult opened = InputFile::open(path, maxBytes, file); !opened)
        return fileError(log, std::move(opened));
    FileSource source(file);
    const auto size = static_cast<std::size_t>(file.size());
    Reader reader{source, size, static_cast<std::size_t>(maxBytes), out, log};
    return reader.run();
}

FileResult readBytes(std::string_view bytes, std::uint64_t maxBytes, ReadResult& out, XmlDocument& log)
{
    out = ReadResult{};
    if (bytes.size() > maxBytes)
        return fileError(log, tooLargeFailure({}, bytes.size(), maxBytes));
    MemorySource source(bytes);
    Reader reader{source, bytes.size(), static_cast<std::size_t>(maxBytes), out, log};
    return reader.run();
}

FileResult writeFile(const std::string& path, const std::u16string& text, unsigned flags, XmlDocument& log)
{
    std::string encoding = declaredEncoding(std::u16string_view(text));
    if (encoding.empty())
        encoding = "UTF-8";
    int codePage = codePageOf(encoding);
    IconvHandle conversion;
    if (codePage != kCodePageUtf8 && codePage != kCodePageUtf16LE && codePage != kCodePageUtf16BE &&
        (codePage < 0 || !openConversion(conversion, codePage, encoding, true))) {
        log.addResult("conversion_loss",
                      quoted("encoding", encoding) + quoted("msg", "no conversion; written as UTF-8"));
        codePage = kCodePageUtf8;
        encoding = "UTF-8";
    }

    FileReplacement replacement;
    if (FileResult begun = replacement.begin(path); !begun)
        return fileError(log, std::move(begun));

    Encoder encoder(replacement);
    if ((flags & kXmlBomMask) != 0)
        for (const ByteOrderMark& mark : kMarks)
            if (mark.codePage == codePage)
                encoder.put(mark.bytes.data(), mark.bytes.size());

    for (std::size_t at = 0; encoder.ok() && at < text.size();) {
        const std::size_t units = std::min(Encoder::kSliceUnits, text.size() - at);
        const bool final = at + units == text.size();
        const char16_t* slice = text.data() + at;
        std::size_t consumed = 0;
        if (codePage == kCodePageUtf8)
            consumed = encoder.utf8(slice, units, final);
        else if (codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE)
            consumed = encoder.utf16(slice, units, codePage == kCodePageUtf16BE);
        else
            consumed = encoder.iconvTo(conversion.handle, slice, units, final);
        if (consumed == 0)
            break;
        at += consumed;
    }
    // A failed write is kept by the replacement and given again here.
    if (FileResult committed = replacement.commit(); !committed)
        return fileError(log, std::move(committed));
    if (encoder.lost() != 0)
        log.addResult("conversion_loss", quoted("encoding", encoding) + number("count", encoder.lost()));
    if (codePage != kCodePageUtf16LE)
        log.addResult("converted_from", quoted("encoding", "UTF-16") + quoted("type", encoding));
    log.addResult("write", quoted("encoding", encoding) + number("length", encoder.bytesWritten()));
    return {};
}

} // namespace tr60::xmlfile
