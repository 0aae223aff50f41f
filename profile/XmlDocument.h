// XmlDocument: one XML document held as its UTF-16 text plus an index of the
// elements in it.
//
// Callers walk the elements with a three-part position (parent, current,
// child), read attributes of the current element, and build documents by
// adding elements and attributes at the position. Every edit changes the text
// in place and the index follows it; an edit touches only the records of the
// elements after it (appending in document order costs the depth of the
// position, not the size of the document).
//
// Bad markup never throws: the parse keeps every element it can place and
// records what went wrong in the result text, a short XML text of empty
// elements, one per event ("lone_end_tag", "unended_start_tag", ...), capped
// at about 1 000 characters. Like the standard containers it holds, the
// engine lets std::bad_alloc through when memory runs out; loadProfile and
// saveProfile turn that into a failure with a reason.
//
// Processing instructions are never stood on (nodeKind is 1 or 0), and there
// is no streamed mode (flags 0x10, 0x20): a document is always held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileAccess.h"

namespace tr60 {

// Document option bits (XmlDocument::flags()).
inline constexpr unsigned kXmlBomUtf16LE = 0x1;  // the file had / gets an FF FE mark
inline constexpr unsigned kXmlBomUtf8 = 0x4;     // EF BB BF
inline constexpr unsigned kXmlBomUtf16BE = 0x80; // FE FF
inline constexpr unsigned kXmlBomMask = kXmlBomUtf16LE | kXmlBomUtf8 | kXmlBomUtf16BE;
inline constexpr unsigned kXmlTrimValues = 0x100;     // values read lose leading/trailing white space
inline constexpr unsigned kXmlCollapseValues = 0x200; // ... and runs of white space become one blank

// The most a document file may hold (offsets in the index are 32-bit).
inline constexpr std::uint64_t kXmlMaxFileBytes = 0x7FFFFFFF;

// addElement option: write the short form as "<name />" instead of "<name/>".
inline constexpr unsigned kXmlSpaceBeforeSlash = 0x10;

// What the position stands on (XmlDocument::nodeKind()).
inline constexpr int kXmlNodeNone = 0;
inline constexpr int kXmlNodeElement = 1;

// One record of the element index; record 0 stands for the document.
struct XmlElementRecord {
    std::uint32_t start;      // offset of "<" in the text
    std::uint32_t length;     // start tag to end tag
    std::uint32_t tagLengths; // start tag length (low 22 bits), end tag length (high 10 bits)
    std::uint32_t flags;      // nesting level (low 16 bits), kFirstSibling, kShortForm
    std::uint32_t parent;
    std::uint32_t firstChild;
    std::uint32_t next;     // 0 after the last sibling
    std::uint32_t previous; // for the first child: the last child

    static constexpr std::uint32_t kLevelMask = 0xFFFF;
    static constexpr std::uint32_t kFirstSibling = 1u << 19;
    static constexpr std::uint32_t kShortForm = 1u << 20;
    // The element name's length, kept in the free high bits of the flags so
    // that finding and attribute reading need not scan it (0: not kept).
    static constexpr unsigned kNameShift = 21;
    static constexpr std::uint32_t kNameMax = (1u << (32 - kNameShift)) - 1;
    static constexpr std::uint32_t kStartTagMask = (1u << 22) - 1;
    static constexpr std::uint32_t kEndTagMax = (1u << 10) - 1;

    std::uint32_t startTagLength() const { return tagLengths & kStartTagMask; }
    std::uint32_t endTagLength() const { return tagLengths >> 22; }
    std::uint32_t level() const { return flags & kLevelMask; }
    bool isShortForm() const { return (flags & kShortForm) != 0; }
    std::uint32_t nameLength() const { return flags >> kNameShift; }
    void setNameLength(std::size_t nameUnits)
    {
        flags = (flags & ((1u << kNameShift) - 1)) |
                (nameUnits <= kNameMax ? static_cast<std::uint32_t>(nameUnits) << kNameShift : 0);
    }
};

// One attribute given to addElement: a decimal number or a text (escaped
// when written). The name is ASCII.
struct XmlNewAttribute {
    std::string_view name;
    std::int64_t number = 0;
    std::u16string_view text{};
    bool isText = false;

    XmlNewAttribute(std::string_view attributeName, std::int64_t value) : name(attributeName), number(value)
    {
    }
    XmlNewAttribute(std::string_view attributeName, std::u16string_view value)
        : name(attributeName), text(value), isText(true)
    {
    }
};

// One attribute of a start tag as it stands in the text (value not decoded).
struct XmlAttributeView {
    std::u16string_view name;
    std::u16string_view rawValue;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the text and parses it; the position is reset. True when the
    // text parsed without errors (the elements that could be placed are
    // indexed either way).
    bool setText(std::u16string text = {});
    const std::u16string& text() const { return text_; }

    // --- Navigation -------------------------------------------------------
    void resetPosition();
    // The next element named exactly `name` among the children of the
    // parent position after the current one; on success it becomes current
    // and the child position 0. On failure nothing changes.
    bool findElement(std::u16string_view name);
    bool findElement(std::string_view asciiName);
    // Into the current element: it becomes the parent position.
    bool enterElement();
    // Out to the parent: it becomes current again.
    bool leaveElement();

    // --- Building ---------------------------------------------------------
    // Inserts a new element after the current one among the children of the
    // parent position (as last child when there is no current one) and makes
    // it current. Without content it is written in the short form; content
    // is escaped as text. Every element is followed by CR LF. False, with
    // nothing changed, when the name cannot be written, the start tag would
    // outgrow its 22-bit length, or a short-form parent's name is longer
    // than its end tag's 10-bit length leaves room for (1020 units).
    [[nodiscard]] bool addElement(std::u16string_view name, std::u16string_view content = {},
                                  unsigned options = 0);
    [[nodiscard]] bool addElement(std::string_view asciiName);
    // Same, in the short form with these attributes, in one edit (as
    // addElement followed by setAttribute for each, only faster).
    [[nodiscard]] bool addElement(std::u16string_view name,
                                  std::initializer_list<XmlNewAttribute> attributes);
    // Room for a text of this many units, for building big documents.
    void reserve(std::size_t units);
    // Replaces the value of the current element's attribute of that name, or
    // appends the attribute at the end of its start tag. The value is
    // escaped for attributes.
    [[nodiscard]] bool setAttribute(std::u16string_view name, std::u16string_view value);
    [[nodiscard]] bool setAttribute(std::string_view asciiName, std::u16string_view value);
    // A decimal number.
    [[nodiscard]] bool setAttribute(std::string_view asciiName, std::int64_t number);

    // --- Reading ----------------------------------------------------------
    // The value of the current element's attribute, entity references
    // decoded; "" when absent (or when there is no current element).
    std::u16string getAttribute(std::u16string_view name) const;
    std::u16string getAttribute(std::string_view asciiName) const;
    // The raw value (as written between the quotes); false when absent.
    bool findAttribute(std::string_view asciiName, std::u16string_view& rawValue) const;
    // Every attribute of the current element in order; empty without one.
    std::vector<XmlAttributeView> attributes() const;
    // Calls visit(XmlAttributeView) for each attribute of the current
    // element in order, stopping early when visit returns false.
    template <class Visit> void forEachAttribute(Visit&& visit) const;
    // The current element's name; empty without one.
    std::u16string_view elementName() const;
    // The attributes part of the current element's start tag as it stands
    // in the text (after the name, before ">" or "/>"); empty without one.
    std::u16string_view attributeText() const;
    // How many child elements the current element has.
    std::size_t childCount() const;

    // --- Files ------------------------------------------------------------
    // Reads and decodes the file into the text (then parses it as setText
    // does). A failure when the file cannot be read, is not a regular file
    // or holds more than `maxBytes` bytes; the text is then empty.
    [[nodiscard]] FileResult loadFile(const std::string& path, std::uint64_t maxBytes = kXmlMaxFileBytes);
    // Same, from bytes already in memory.
    [[nodiscard]] FileResult loadBytes(std::string_view bytes, std::uint64_t maxBytes = kXmlMaxFileBytes);
    // Encodes the text in its declared encoding (UTF-8 without one) and
    // replaces the file with it atomically; on failure the previous file is
    // left as it was.
    [[nodiscard]] FileResult saveFile(const std::string& path);

    // --- State ------------------------------------------------------------
    const std::string& result() const { return result_; }
    // Parses from now on index at most one element per `units` units of
    // text (but always 65 536), 0 for no such limit (the default). Text made
    // of nothing but "<a>" would otherwise make the index ten times the size
    // of the text; a reader of files it does not trust sets this first.
    void limitElementsByLength(std::size_t units) { unitsPerElement_ = units; }
    // Whether the last parse stopped at that limit ("element_limit" in the
    // result text): what came after was not indexed.
    bool elementLimitReached() const { return elementLimitReached_; }
    unsigned flags() const { return flags_; }
    void setFlags(unsigned flags) { flags_ = flags; }
    int nodeKind() const { return currentPos_ != 0 ? kXmlNodeElement : kXmlNodeNone; }
    std::uint32_t parentPos() const { return parentPos_; }
    std::uint32_t currentPos() const { return currentPos_; }
    std::uint32_t childPos() const { return childPos_; }
    // Records in use, record 0 included.
    std::uint32_t recordCount() const { return recordCount_; }
    const XmlElementRecord& record(std::uint32_t number) const;

    // Appends one event to the result text (dropped once it is longer than
    // 999 characters). `attributes` is already-formed text such as
    // ` tagname="a" offset="4"`.
    void addResult(std::string_view event, std::string_view attributes = {});

    // Escaping and decoding as applied to every value written and read.
    static void appendEscaped(std::u16string& out, std::u16string_view value, bool forAttribute);
    static std::u16string decodeValue(std::u16string_view raw, unsigned flags = 0);

private:
    XmlElementRecord& rec(std::uint32_t number);
    const XmlElementRecord& rec(std::uint32_t number) const;
    std::uint32_t newRecord();
    void clearIndex(std::size_t expectedElements);
    class Parser;
    bool parse(); // true without errors
    bool nameMatches(std::uint32_t number, std::u16string_view name) const;
    bool nameMatchesSlow(std::uint32_t number, std::u16string_view name) const;
    std::size_t nameEndSlow(std::uint32_t number) const;
    bool nextAttribute(std::size_t& at, std::size_t end, XmlAttributeView& out,
                       std::size_t* valueBegin = nullptr, std::size_t* valueEnd = nullptr) const;
    std::size_t attributesBegin(std::uint32_t number) const;
    std::size_t startTagContentEnd(std::uint32_t number) const;
    void shiftFollowing(std::uint32_t number, std::int64_t delta);
    void shiftSubtree(std::uint32_t number, std::int64_t delta);
    void shiftDescendants(std::uint32_t number, std::int64_t delta);
    void linkChild(std::uint32_t parent, std::uint32_t after, std::uint32_t child);
    bool insertElement(std::u16string_view markup, std::size_t nameLength, std::size_t startTagLength,
                       std::uint32_t endTag);

    std::u16string text_;
    struct PageDeleter {
        void operator()(XmlElementRecord* page) const;
    };
    std::vector<std::unique_ptr<XmlElementRecord[], PageDeleter>> pages_;
    std::uint32_t recordCount_ = 0;
    std::size_t expectedRecords_ = 0;
    std::uint32_t firstPageCapacity_ = 0; // the first page grows; the others are full size
    std::uint32_t parentPos_ = 0;
    std::uint32_t currentPos_ = 0;
    std::uint32_t childPos_ = 0;
    unsigned flags_ = 0;
    bool elementLimitReached_ = false;
    std::size_t unitsPerElement_ = 0;
    std::string result_;
    std::u16string markup_; // scratch of addElement (its size is room, not content)
    std::u16string splice_;
};

// The navigation the profile loader runs once per element, inline.

inline XmlElementRecord& XmlDocument::rec(std::uint32_t number)
{
    return pages_[number >> 16][number & 0xFFFF];
}

inline const XmlElementRecord& XmlDocument::rec(std::uint32_t number) const
{
    return pages_[number >> 16][number & 0xFFFF];
}

inline bool XmlDocument::nameMatches(std::uint32_t number, std::u16string_view name) const
{
    const XmlElementRecord& r = rec(number);
    if (r.nameLength() == 0)
        return nameMatchesSlow(number, name);
    if (r.nameLength() != name.size())
        return false;
    const char16_t* t = text_.data() + r.start + 1;
    for (std::size_t k = 0; k < name.size(); ++k)
        if (t[k] != name[k])
            return false;
    return true;
}

inline bool XmlDocument::findElement(std::u16string_view name)
{
    std::uint32_t node = currentPos_ != 0 ? rec(currentPos_).next : rec(parentPos_).firstChild;
    for (; node != 0; node = rec(node).next) {
        if (nameMatches(node, name)) {
            currentPos_ = node;
            childPos_ = 0;
            return true;
        }
    }
    return false;
}

inline bool XmlDocument::enterElement()
{
    if (currentPos_ == 0)
        return false;
    parentPos_ = currentPos_;
    currentPos_ = childPos_;
    childPos_ = 0;
    return true;
}

inline bool XmlDocument::leaveElement()
{
    if (parentPos_ == 0)
        return false;
    childPos_ = currentPos_;
    currentPos_ = parentPos_;
    parentPos_ = rec(parentPos_).parent;
    return true;
}

inline std::size_t XmlDocument::attributesBegin(std::uint32_t number) const
{
    const XmlElementRecord& r = rec(number);
    return r.nameLength() != 0 ? r.start + 1 + r.nameLength() : nameEndSlow(number);
}

inline std::size_t XmlDocument::startTagContentEnd(std::uint32_t number) const
{
    const XmlElementRecord& r = rec(number);
    return r.start + r.startTagLength() - (r.isShortForm() ? 2 : 1);
}

inline std::u16string_view XmlDocument::attributeText() const
{
    if (currentPos_ == 0)
        return {};
    const std::size_t begin = attributesBegin(currentPos_);
    return std::u16string_view(text_.data() + begin, startTagContentEnd(currentPos_) - begin);
}

template <class Visit> void XmlDocument::forEachAttribute(Visit&& visit) const
{
    if (currentPos_ == 0)
        return;
    std::size_t at = attributesBegin(currentPos_);
    const std::size_t end = startTagContentEnd(currentPos_);
    XmlAttributeView attribute;
    while (nextAttribute(at, end, attribute))
        if (!visit(attribute))
            return;
}

// Text conversions used around the engine.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

} // namespace tr60
