#include "profile/XmlDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

#include "profile/MemoryAdvice.h"
#include "profile/TextEncoding.h"
#include "profile/XmlEntities.h"
#include "profile/XmlFile.h"
#include "profile/XmlScan.h"

namespace tr60 {

using namespace xmlscan;

namespace {

constexpr unsigned kPageBits = 16;
constexpr std::uint32_t kPageSize = 1u << kPageBits;
constexpr std::size_t kResultLimit = 999;
// Offsets are 32-bit; an edit never lets the text grow past this.
constexpr std::size_t kMaxTextLength = 0xFFFFFFF0u;
// Names of elements and attributes that addElement and setAttribute accept.
constexpr std::size_t kMaxNameLength = 1000;

constexpr std::u16string_view kCrLf = u"\r\n";

// The ASCII characters a written name may not hold.
constexpr bool breaksName(char16_t c)
{
    return c <= u' ' || c == u'/' || c == u'>' || c == u'<' || c == u'=' || c == u'"' || c == u'\'' ||
           c == u'&';
}

constexpr auto kBreaksName = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] = breaksName(c) && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c > u' ');
    return table;
}();

// A name addElement or setAttribute may write without breaking the markup.
bool isWritableName(std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength || !isNameStart(name[0]))
        return false;
    for (char16_t c : name)
        if (c < 128 && kBreaksName[c])
            return false;
    return true;
}

bool isWritableName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength || !isNameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 128 && kBreaksName[static_cast<unsigned char>(c)])
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Records

XmlDocument::XmlDocument()
{
    clearIndex(0);
}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

void XmlDocument::PageDeleter::operator()(XmlElementRecord* page) const
{
    std::free(page);
}

const XmlElementRecord& XmlDocument::record(std::uint32_t number) const
{
    return rec(number < recordCount_ ? number : 0);
}

std::uint32_t XmlDocument::newRecord()
{
    constexpr std::size_t kRecord = sizeof(XmlElementRecord);
    constexpr std::size_t kPageBytes = kPageSize * kRecord;
    if (pages_.empty()) {
        // The first page starts at the expected size and grows to a full
        // page (it alone may move); pages of big documents are aligned to
        // huge pages. Memory is only touched as records are used.
        const bool big = expectedRecords_ >= kPageSize / 4;
        firstPageCapacity_ =
            big ? kPageSize
                : static_cast<std::uint32_t>(std::clamp<std::size_t>(expectedRecords_, 64, kPageSize));
        void* page =
            big ? std::aligned_alloc(kPageBytes, kPageBytes) : std::malloc(firstPageCapacity_ * kRecord);
        if (page == nullptr)
            throw std::bad_alloc();
        pages_.emplace_back(static_cast<XmlElementRecord*>(page));
        if (big)
            adviseHugePages(page, kPageBytes);
    } else if (recordCount_ == firstPageCapacity_ && firstPageCapacity_ < kPageSize) {
        const std::uint32_t capacity = std::min<std::uint32_t>(2 * firstPageCapacity_, kPageSize);
        void* page = std::realloc(pages_.front().get(), capacity * kRecord);
        if (page == nullptr)
            throw std::bad_alloc();
        (void)pages_.front().release();
        pages_.front().reset(static_cast<XmlElementRecord*>(page));
        firstPageCapacity_ = capacity;
    } else if (recordCount_ == pages_.size() * kPageSize) {
        void* page = std::aligned_alloc(kPageBytes, kPageBytes);
        if (page == nullptr)
            throw std::bad_alloc();
        pages_.emplace_back(static_cast<XmlElementRecord*>(page));
        adviseHugePages(page, kPageBytes);
    }
    const std::uint32_t number = recordCount_++;
    rec(number) = XmlElementRecord{};
    return number;
}

void XmlDocument::clearIndex(std::size_t expectedElements)
{
    // Keep the first page (a document is usually rebuilt at a similar size);
    // let go of the others.
    if (pages_.size() > 1)
        pages_.resize(1);
    pages_.reserve(expectedElements / kPageSize + 1);
    expectedRecords_ = expectedElements;
    recordCount_ = 0;
    const std::uint32_t document = newRecord();
    rec(document).length = static_cast<std::uint32_t>(text_.size());
    parentPos_ = currentPos_ = childPos_ = 0;
}

void XmlDocument::linkChild(std::uint32_t parent, std::uint32_t after, std::uint32_t child)
{
    XmlElementRecord& c = rec(child);
    XmlElementRecord& p = rec(parent);
    c.parent = parent;
    c.flags = (c.flags & ~XmlElementRecord::kLevelMask) |
              std::min<std::uint32_t>(p.level() + 1, XmlElementRecord::kLevelMask);
    const std::uint32_t first = p.firstChild;
    if (first == 0) {
        p.firstChild = child;
        c.previous = child;
        c.next = 0;
        c.flags |= XmlElementRecord::kFirstSibling;
        return;
    }
    if (after == 0)
        after = rec(first).previous; // the last child
    XmlElementRecord& a = rec(after);
    c.next = a.next;
    c.previous = after;
    if (a.next != 0)
        rec(a.next).previous = child;
    else
        rec(first).previous = child;
    a.next = child;
}

// ---------------------------------------------------------------------------
// Result text

void XmlDocument::addResult(std::string_view event, std::string_view attributes)
{
    if (result_.size() > kResultLimit)
        return;
    result_ += '<';
    result_ += event;
    result_ += attributes;
    result_ += "/>";
}

// ---------------------------------------------------------------------------
// Parsing

bool XmlDocument::setText(std::u16string text)
{
    text_ = std::move(text);
    result_.clear();
    if (text_.size() > kMaxTextLength) {
        // Offsets would not fit the index: keep nothing rather than a wrong index.
        text_.clear();
        addResult("file_error", " msg=\"text too long\"");
        clearIndex(0);
        return false;
    }
    return parse();
}

// ---------------------------------------------------------------------------
// Navigation (the hot parts are inline in the header)

bool XmlDocument::nameMatchesSlow(std::uint32_t number, std::u16string_view name) const
{
    const std::size_t begin = rec(number).start + 1;
    if (begin + name.size() > text_.size())
        return false;
    if (!sameUnits(text_.data() + begin, name))
        return false;
    const std::size_t after = begin + name.size();
    return after < text_.size() && endsName(text_[after]);
}

std::size_t XmlDocument::nameEndSlow(std::uint32_t number) const
{
    std::size_t at = rec(number).start + 1;
    while (at < text_.size() && !endsName(text_[at]))
        ++at;
    return at;
}

void XmlDocument::resetPosition()
{
    parentPos_ = currentPos_ = childPos_ = 0;
}

bool XmlDocument::findElement(std::string_view asciiName)
{
    char16_t wide[64];
    if (asciiName.size() > std::size(wide))
        return findElement(toUtf16(asciiName));
    for (std::size_t k = 0; k < asciiName.size(); ++k)
        wide[k] = static_cast<unsigned char>(asciiName[k]);
    return findElement(std::u16string_view(wide, asciiName.size()));
}

std::u16string_view XmlDocument::elementName() const
{
    if (currentPos_ == 0)
        return {};
    const std::size_t begin = rec(currentPos_).start + 1;
    return std::u16string_view(text_.data() + begin, attributesBegin(currentPos_) - begin);
}

std::size_t XmlDocument::childCount() const
{
    std::size_t count = 0;
    if (currentPos_ != 0)
        for (std::uint32_t c = rec(currentPos_).firstChild; c != 0; c = rec(c).next)
            ++count;
    return count;
}

// ---------------------------------------------------------------------------
// Attributes

bool XmlDocument::nextAttribute(std::size_t& at, std::size_t end, XmlAttributeView& out,
                                std::size_t* valueBegin, std::size_t* valueEnd) const
{
    const char16_t* t = text_.data();
    while (at < end && isSpace(t[at]))
        ++at;
    if (at >= end)
        return false;
    const std::size_t nameBegin = at;
    const char16_t* bufferEnd = t + text_.size();
    at = static_cast<std::size_t>(findNameEnd(t + at, t + end, bufferEnd) - t);
    out.name = std::u16string_view(t + nameBegin, at - nameBegin);
    out.rawValue = {};
    std::size_t probe = at;
    while (probe < end && isSpace(t[probe]))
        ++probe;
    if (probe >= end || t[probe] != u'=') {
        if (valueBegin != nullptr)
            *valueBegin = *valueEnd = at;
        return true;
    }
    at = probe + 1;
    while (at < end && isSpace(t[at]))
        ++at;
    const std::size_t begin = at;
    if (at < end && (t[at] == u'"' || t[at] == u'\'')) {
        const char16_t quote = t[at];
        const char16_t* close = findBounded(t + at + 1, t + end, bufferEnd, quote);
        out.rawValue = std::u16string_view(t + at + 1, static_cast<std::size_t>(close - t) - at - 1);
        at = close == t + end ? end : static_cast<std::size_t>(close - t) + 1;
    } else {
        while (at < end && !isSpace(t[at]))
            ++at;
        out.rawValue = std::u16string_view(t + begin, at - begin);
    }
    if (valueBegin != nullptr) {
        *valueBegin = begin;
        *valueEnd = at;
    }
    return true;
}

std::vector<XmlAttributeView> XmlDocument::attributes() const
{
    std::vector<XmlAttributeView> all;
    forEachAttribute([&](const XmlAttributeView& a) {
        all.push_back(a);
        return true;
    });
    return all;
}

bool XmlDocument::findAttribute(std::string_view asciiName, std::u16string_view& rawValue) const
{
    bool found = false;
    forEachAttribute([&](const XmlAttributeView& a) {
        if (a.name.size() != asciiName.size())
            return true;
        for (std::size_t k = 0; k < asciiName.size(); ++k)
            if (a.name[k] != static_cast<unsigned char>(asciiName[k]))
                return true;
        rawValue = a.rawValue;
        found = true;
        return false;
    });
    return found;
}

std::u16string XmlDocument::getAttribute(std::u16string_view name) const
{
    std::u16string value;
    forEachAttribute([&](const XmlAttributeView& a) {
        if (a.name != name)
            return true;
        value = decodeValue(a.rawValue, flags_);
        return false;
    });
    return value;
}

std::u16string XmlDocument::getAttribute(std::string_view asciiName) const
{
    std::u16string_view raw;
    return findAttribute(asciiName, raw) ? decodeValue(raw, flags_) : std::u16string();
}

std::u16string XmlDocument::decodeValue(std::u16string_view raw, unsigned flags)
{
    std::u16string value;
    if (raw.find(u'&') == std::u16string_view::npos)
        value.assign(raw);
    else
        xml::appendDecoded(value, raw);
    if ((flags & (kXmlTrimValues | kXmlCollapseValues)) == 0)
        return value;
    std::u16string normal;
    bool pendingBlank = false;
    for (char16_t c : value) {
        if (isSpace(c)) {
            if ((flags & kXmlCollapseValues) == 0 && !normal.empty())
                normal.push_back(c);
            else
                pendingBlank = !normal.empty();
            continue;
        }
        if (pendingBlank)
            normal.push_back(u' ');
        pendingBlank = false;
        normal.push_back(c);
    }
    while (!normal.empty() && isSpace(normal.back()))
        normal.pop_back();
    return normal;
}

void XmlDocument::appendEscaped(std::u16string& out, std::u16string_view value, bool forAttribute)
{
    std::size_t plain = 0;
    for (std::size_t k = 0; k < value.size(); ++k) {
        const std::string_view entity = xml::entityFor(value[k], forAttribute);
        if (entity.empty())
            continue;
        out.append(value.substr(plain, k - plain));
        out.append(entity.begin(), entity.end());
        plain = k + 1;
    }
    out.append(value.substr(plain));
}

// ---------------------------------------------------------------------------
// Editing

void XmlDocument::shiftSubtree(std::uint32_t number, std::int64_t delta)
{
    rec(number).start = static_cast<std::uint32_t>(rec(number).start + delta);
    shiftDescendants(number, delta);
}

void XmlDocument::shiftDescendants(std::uint32_t root, std::int64_t delta)
{
    std::uint32_t node = rec(root).firstChild;
    while (node != 0) {
        XmlElementRecord& r = rec(node);
        r.start = static_cast<std::uint32_t>(r.start + delta);
        if (r.firstChild != 0) {
            node = r.firstChild;
            continue;
        }
        while (node != root && rec(node).next == 0)
            node = rec(node).parent;
        if (node == root)
            break;
        node = rec(node).next;
    }
}

void XmlDocument::shiftFollowing(std::uint32_t number, std::int64_t delta)
{
    // Everything after an edit inside (or right after) `number`: the
    // following siblings of it and of each ancestor; the ancestors grow.
    std::uint32_t node = number;
    while (node != 0) {
        for (std::uint32_t s = rec(node).next; s != 0; s = rec(s).next)
            shiftSubtree(s, delta);
        const std::uint32_t parent = rec(node).parent;
        rec(parent).length = static_cast<std::uint32_t>(rec(parent).length + delta);
        node = parent;
    }
}

bool XmlDocument::addElement(std::u16string_view name, std::u16string_view content, unsigned options)
{
    if (!isWritableName(name))
        return false;
    std::u16string& markup = markup_;
    markup.clear();
    markup += u'<';
    markup += name;
    std::uint32_t endTag = 0;
    if (content.empty()) {
        markup += (options & kXmlSpaceBeforeSlash) != 0 ? u" />" : u"/>";
    } else {
        markup += u'>';
        appendEscaped(markup, content, false);
        markup += u"</";
        markup += name;
        markup += u'>';
        endTag = static_cast<std::uint32_t>(name.size() + 3);
    }
    const std::size_t startTag = content.empty() ? markup.size() : name.size() + 2;
    return insertElement(markup, name.size(), startTag, endTag);
}

bool XmlDocument::addElement(std::u16string_view name, std::initializer_list<XmlNewAttribute> attributes)
{
    if (!isWritableName(name))
        return false;
    // Written through a pointer into scratch room that only ever grows: this
    // runs once per element of a saved profile.
    std::size_t bound = name.size() + 3;
    for (const XmlNewAttribute& attribute : attributes) {
        if (!isWritableName(attribute.name))
            return false;
        bound += attribute.name.size() + 4 + (attribute.isText ? 6 * attribute.text.size() : 20);
    }
    if (markup_.size() < bound)
        markup_.resize(std::max(bound, 2 * markup_.size()));
    char16_t* const begin = markup_.data();
    char16_t* out = begin;
    *out++ = u'<';
    out = std::copy(name.begin(), name.end(), out);
    for (const XmlNewAttribute& attribute : attributes) {
        *out++ = u' ';
        for (char c : attribute.name)
            *out++ = static_cast<unsigned char>(c);
        *out++ = u'=';
        *out++ = u'"';
        if (attribute.isText) {
            for (char16_t c : attribute.text) {
                const std::string_view entity = xml::entityFor(c, true);
                if (entity.empty())
                    *out++ = c;
                else
                    out = std::copy(entity.begin(), entity.end(), out);
            }
        } else {
            char digits[24];
            const auto done = std::to_chars(digits, digits + sizeof digits, attribute.number);
            for (const char* d = digits; d != done.ptr; ++d)
                *out++ = static_cast<char16_t>(*d);
        }
        *out++ = u'"';
    }
    *out++ = u'/';
    *out++ = u'>';
    const auto length = static_cast<std::size_t>(out - begin);
    return insertElement(std::u16string_view(begin, length), name.size(), length, 0);
}

// Inserts the markup of one element at the position (see addElement).
bool XmlDocument::insertElement(std::u16string_view markup, std::size_t nameLength,
                                std::size_t startTagLength, std::uint32_t endTag)
{
    const std::u16string_view name(markup.data() + 1, nameLength);
    const auto startTag = static_cast<std::uint32_t>(startTagLength);
    if (startTag > XmlElementRecord::kStartTagMask)
        return false;
    const std::uint32_t elementLength = static_cast<std::uint32_t>(markup.size());
    if (text_.size() + markup.size() + name.size() + 16 > kMaxTextLength)
        return false;

    const std::uint32_t parent = parentPos_;
    std::size_t position = 0;     // where the splice starts
    std::size_t removed = 0;      // characters it replaces
    std::size_t elementStart = 0; // where the new element starts
    std::u16string& splice = splice_;
    splice.clear();
    XmlElementRecord* shortParent = nullptr;
    bool keepsTagLength = false; // the short parent's "/>" became " >" rather than ">"
    if (currentPos_ != 0) {
        const XmlElementRecord& current = rec(currentPos_);
        position = current.start + current.length;
        if (text_.compare(position, 2, kCrLf) == 0) {
            position += 2;
        } else {
            splice += kCrLf;
        }
    } else if (parent != 0 && rec(parent).isShortForm()) {
        XmlElementRecord& p = rec(parent);
        const std::size_t parentNameLength = attributesBegin(parent) - p.start - 1;
        if (parentNameLength + 3 > XmlElementRecord::kEndTagMax)
            return false;
        shortParent = &p;
        position = p.start + p.startTagLength() - 2;
        removed = 2;
        // "<a//>" must not become "<a/>", which is short again.
        keepsTagLength = text_[position - 1] == u'/';
        splice += keepsTagLength ? u" >\r\n" : u">\r\n";
    } else {
        const XmlElementRecord& p = rec(parent);
        position = parent != 0 ? p.start + p.length - p.endTagLength() : text_.size();
        if (position > 0 && text_[position - 1] != u'\n')
            splice += kCrLf;
    }
    elementStart = position + splice.size();
    splice += markup;
    splice += kCrLf;
    if (shortParent != nullptr) {
        const std::size_t parentName = attributesBegin(parent) - shortParent->start - 1;
        splice += u"</";
        splice.append(text_, shortParent->start + 1, parentName);
        splice += u'>';
    }
    text_.replace(position, removed, splice);
    const std::int64_t delta = static_cast<std::int64_t>(splice.size()) - static_cast<std::int64_t>(removed);

    const std::uint32_t number = newRecord();
    if (shortParent != nullptr) {
        // newRecord may have moved the first page: take the parent again.
        XmlElementRecord& p = rec(parent);
        const auto parentName = static_cast<std::uint32_t>(attributesBegin(parent) - p.start - 1);
        p.tagLengths = (p.startTagLength() - (keepsTagLength ? 0 : 1)) | ((parentName + 3) << 22);
        p.flags &= ~XmlElementRecord::kShortForm;
    }
    XmlElementRecord& r = rec(number);
    r.start = static_cast<std::uint32_t>(elementStart);
    r.length = elementLength;
    r.setNameLength(nameLength);
    r.tagLengths = startTag | (endTag << 22);
    if (endTag == 0)
        r.flags |= XmlElementRecord::kShortForm;
    linkChild(parent, currentPos_, number);
    shiftFollowing(number, delta);
    currentPos_ = number;
    childPos_ = 0;
    return true;
}

bool XmlDocument::addElement(std::string_view asciiName)
{
    return addElement(toUtf16(asciiName));
}

void XmlDocument::reserve(std::size_t units)
{
    if (units <= text_.capacity() || units > kMaxTextLength)
        return;
    text_.reserve(units);
    adviseHugePages(text_.data(), text_.capacity() * sizeof(char16_t));
}

bool XmlDocument::setAttribute(std::u16string_view name, std::u16string_view value)
{
    if (currentPos_ == 0 || !isWritableName(name))
        return false;
    std::u16string quoted;
    quoted.reserve(value.size() + name.size() + 4);
    std::size_t at = attributesBegin(currentPos_);
    const std::size_t end = startTagContentEnd(currentPos_);
    XmlAttributeView attribute;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    std::size_t position = 0;
    std::size_t removed = 0;
    bool found = false;
    while (nextAttribute(at, end, attribute, &valueBegin, &valueEnd)) {
        if (attribute.name == name) {
            found = true;
            break;
        }
    }
    if (found) {
        position = valueBegin;
        removed = valueEnd - valueBegin;
        if (removed == 0) {
            // A bare name: give it a value.
            quoted += u'=';
        }
    } else {
        position = end;
        while (position > attributesBegin(currentPos_) && isSpace(text_[position - 1]))
            --position;
        quoted += u' ';
        quoted += name;
        quoted += u'=';
    }
    quoted += u'"';
    appendEscaped(quoted, value, true);
    quoted += u'"';
    const std::int64_t delta = static_cast<std::int64_t>(quoted.size()) - static_cast<std::int64_t>(removed);
    XmlElementRecord& r = rec(currentPos_);
    if (static_cast<std::int64_t>(r.startTagLength()) + delta > XmlElementRecord::kStartTagMask ||
        text_.size() + quoted.size() > kMaxTextLength)
        return false;
    text_.replace(position, removed, quoted);
    r.tagLengths = static_cast<std::uint32_t>(r.startTagLength() + delta) | (r.endTagLength() << 22);
    r.length = static_cast<std::uint32_t>(r.length + delta);
    shiftDescendants(currentPos_, delta);
    shiftFollowing(currentPos_, delta);
    return true;
}

bool XmlDocument::setAttribute(std::string_view asciiName, std::u16string_view value)
{
    char16_t wide[64];
    if (asciiName.size() > std::size(wide))
        return setAttribute(toUtf16(asciiName), value);
    for (std::size_t k = 0; k < asciiName.size(); ++k)
        wide[k] = static_cast<unsigned char>(asciiName[k]);
    return setAttribute(std::u16string_view(wide, asciiName.size()), value);
}

bool XmlDocument::setAttribute(std::string_view asciiName, std::int64_t number)
{
    char digits[24];
    const auto done = std::to_chars(digits, digits + sizeof digits, number);
    char16_t wide[24];
    const std::size_t length = static_cast<std::size_t>(done.ptr - digits);
    for (std::size_t k = 0; k < length; ++k)
        wide[k] = static_cast<char16_t>(digits[k]);
    return setAttribute(asciiName, std::u16string_view(wide, length));
}

// ---------------------------------------------------------------------------
// Files

FileResult XmlDocument::loadFile(const std::string& path, std::uint64_t maxBytes)
{
    result_.clear();
    xmlfile::ReadResult read;
    FileResult loaded = xmlfile::readFile(path, maxBytes, read, *this);
    text_ = std::move(read.text);
    flags_ = (flags_ & ~kXmlBomMask) | read.bomFlags;
    parse();
    return loaded;
}

FileResult XmlDocument::loadBytes(std::string_view bytes, std::uint64_t maxBytes)
{
    result_.clear();
    xmlfile::ReadResult read;
    FileResult loaded = xmlfile::readBytes(bytes, maxBytes, read, *this);
    text_ = std::move(read.text);
    flags_ = (flags_ & ~kXmlBomMask) | read.bomFlags;
    parse();
    return loaded;
}

FileResult XmlDocument::saveFile(const std::string& path)
{
    return xmlfile::writeFile(path, text_, flags_, *this);
}

// ---------------------------------------------------------------------------

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    text::appendUtf16(out, utf8);
    return out;
}

std::string toUtf8(std::u16string_view utf16)
{
    std::string out;
    text::appendUtf8(out, utf16);
    return out;
}

} // namespace tr60
