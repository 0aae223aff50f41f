// The parse of XmlDocument::setText and loadFile: one pass over the text,
// one handler per kind of markup.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profile/TextEncoding.h"
#include "profile/XmlDocument.h"
#include "profile/XmlScan.h"

namespace tr60 {

using namespace xmlscan;

namespace {

// Even a document limited by its length may always hold this many elements.
constexpr std::size_t kFewestRecordsAllowed = 65536;

void appendNumber(std::string& out, std::uint64_t number)
{
    char digits[24];
    const auto done = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, done.ptr);
}

// A text detail of a result entry: UTF-8, escaped, cut to a sensible length.
void appendResultText(std::string& out, std::u16string_view value)
{
    std::u16string escaped;
    XmlDocument::appendEscaped(escaped, value.substr(0, 64), true);
    text::appendUtf8(out, escaped);
}

} // namespace

class XmlDocument::Parser {
public:
    explicit Parser(XmlDocument& document)
        : doc_(document), t_(document.text_.data()), n_(document.text_.size()),
          recordLimit_(document.unitsPerElement_ == 0
                           ? SIZE_MAX
                           : std::max(kFewestRecordsAllowed, n_ / document.unitsPerElement_))
    {
        open_.reserve(32);
    }

    // True when the text parsed without errors.
    bool run()
    {
        std::size_t i = 0;
        while (i < n_) {
            const char16_t* lt = find1(t_ + i, t_ + n_, u'<');
            if (lt == t_ + n_)
                break;
            i = static_cast<std::size_t>(lt - t_);
            if (i + 1 >= n_) {
                report("unterminated_tag_syntax", "tag", i);
                break;
            }
            const char16_t kind = t_[i + 1];
            if (isNameStart(kind))
                i = startTag(i);
            else if (kind == u'/')
                i = endTag(i);
            else if (kind == u'?')
                i = processingInstruction(i);
            else if (kind == u'!')
                i = declaration(i);
            else
                i = badMarkup("first_tag_syntax", i, i + 1);
        }
        for (std::uint32_t number : open_)
            unend(number);
        if (levelsChanged_)
            renumberLevels();
        checkRoot();
        return !errors_;
    }

private:
    // What a handler gives when the text ends inside its markup.
    static constexpr std::size_t kStop = SIZE_MAX;

    // --- Handlers: given the offset of "<", the offset after the markup ----

    // A start tag, closed by ">" ("/>" for an empty element); quoted values
    // may hold ">". Start and end tags are nearly all the markup of a
    // profile: their handlers are inlined into the loop above.
    [[gnu::always_inline]] std::size_t startTag(std::size_t i)
    {
        const std::size_t nameEnd = i + 1 + nameLengthAt(i + 1);
        const char16_t* p = findTagEnd(t_ + nameEnd, t_ + n_);
        if (p == t_ + n_) {
            report("unterminated_tag_syntax", "start_tag", i);
            return kStop;
        }
        if (*p == u'<') {
            // Another tag begins before this one ended: drop this one.
            report("unterminated_tag_syntax", "start_tag", i);
            return static_cast<std::size_t>(p - t_);
        }
        const std::size_t gt = static_cast<std::size_t>(p - t_);
        const std::size_t tagLength = gt + 1 - i;
        if (tagLength > XmlElementRecord::kStartTagMask) {
            report("first_tag_syntax", "start_tag", i);
            return gt + 1;
        }
        if (doc_.recordCount_ >= recordLimit_) {
            report("element_limit", {}, i);
            doc_.elementLimitReached_ = true;
            return kStop;
        }
        const std::uint32_t number = doc_.newRecord();
        XmlElementRecord& r = doc_.rec(number);
        r.start = static_cast<std::uint32_t>(i);
        r.tagLengths = static_cast<std::uint32_t>(tagLength);
        r.setNameLength(nameEnd - i - 1);
        doc_.linkChild(open_.empty() ? 0 : open_.back(), 0, number);
        if (t_[gt - 1] == u'/') {
            r.length = static_cast<std::uint32_t>(tagLength);
            r.flags |= XmlElementRecord::kShortForm;
        } else {
            pushOpen(number);
        }
        return gt + 1;
    }

    // An end tag closes the innermost open element of its name; the ones
    // still open inside it are unended. One that closes nothing is lone.
    [[gnu::always_inline]] std::size_t endTag(std::size_t i)
    {
        const std::size_t nameBegin = i + 2;
        const std::size_t nameLength = nameLengthAt(nameBegin);
        const char16_t* gtp = find1(t_ + nameBegin + nameLength, t_ + n_, u'>');
        if (gtp == t_ + n_) {
            report("unterminated_tag_syntax", "end_tag", i);
            return kStop;
        }
        const std::size_t gt = static_cast<std::size_t>(gtp - t_);
        const std::u16string_view name(t_ + nameBegin, nameLength);
        const std::size_t match = innermostOpen(name);
        if (match == 0 || gt + 1 - i > XmlElementRecord::kEndTagMax) {
            std::string attributes = " tagname=\"";
            appendResultText(attributes, name);
            attributes += "\" offset=\"";
            appendNumber(attributes, i);
            attributes += '"';
            errors_ = true;
            doc_.addResult("lone_end_tag", attributes);
            return gt + 1;
        }
        // Outermost first, so every moved child moves once.
        for (std::size_t k = match; k < open_.size(); ++k)
            unend(open_[k]);
        while (open_.size() >= match)
            popOpen();
        XmlElementRecord& closed = doc_.rec(closing_);
        closed.length = static_cast<std::uint32_t>(gt + 1 - closed.start);
        closed.tagLengths = closed.startTagLength() | static_cast<std::uint32_t>((gt + 1 - i) << 22);
        return gt + 1;
    }

    // "<?...?>", the declaration included: kept in the text, no record.
    std::size_t processingInstruction(std::size_t i)
    {
        return closedBy(i, i + 2, u"?>", "processing_instruction");
    }

    // "<!--", "<![CDATA[" or "<!DOCTYPE".
    std::size_t declaration(std::size_t i)
    {
        if (i + 2 >= n_) {
            report("unterminated_tag_syntax", "tag", i);
            return kStop;
        }
        switch (t_[i + 2]) {
        case u'-':
            if (i + 3 >= n_ || t_[i + 3] != u'-')
                return badMarkup("comment_tag_syntax", i, i + 2);
            return closedBy(i, i + 4, u"-->", "comment");
        case u'[':
            if (i + 3 >= n_ || t_[i + 3] != u'C')
                return badMarkup("cdata_section_syntax", i, i + 2);
            return closedBy(i, i + 3, u"]]>", "cdata_section");
        case u'D':
            return documentType(i);
        default:
            return badMarkup("exclamation_tag_syntax", i, i + 2);
        }
    }

    // Closed by the ">" after any internal subset in brackets; quoted
    // literals may hold either.
    std::size_t documentType(std::size_t i)
    {
        constexpr std::u16string_view kDoctype = u"<!DOCTYPE";
        if (std::u16string_view(t_ + i, std::min(n_ - i, kDoctype.size())) != kDoctype ||
            (i + kDoctype.size() < n_ && !isSpace(t_[i + kDoctype.size()])))
            return badMarkup("doctype_tag_syntax", i, i + 2);
        std::size_t j = i + kDoctype.size();
        int depth = 0;
        while (j < n_) {
            const char16_t c = t_[j];
            if (c == u'"' || c == u'\'') {
                const char16_t* q = find1(t_ + j + 1, t_ + n_, c);
                j = q == t_ + n_ ? n_ : static_cast<std::size_t>(q - t_) + 1;
                continue;
            }
            if (c == u'[')
                ++depth;
            else if (c == u']' && depth > 0)
                --depth;
            else if (c == u'>' && depth == 0)
                return j + 1;
            ++j;
        }
        report("unterminated_tag_syntax", "document_type", i);
        return kStop;
    }

    // Markup that is kept as text up to its closing sequence.
    std::size_t closedBy(std::size_t i, std::size_t from, std::u16string_view end, std::string_view kind)
    {
        const char16_t* found = findSequence(t_ + from, t_ + n_, end);
        if (found == t_ + n_) {
            report("unterminated_tag_syntax", kind, i);
            return kStop;
        }
        return static_cast<std::size_t>(found - t_) + end.size();
    }

    // Erroneous markup is reported and skipped up to the next ">".
    std::size_t badMarkup(std::string_view event, std::size_t i, std::size_t from)
    {
        report(event, {}, i);
        const char16_t* gt = find1(t_ + from, t_ + n_, u'>');
        return gt == t_ + n_ ? n_ : static_cast<std::size_t>(gt - t_) + 1;
    }

    // --- The open elements ---------------------------------------------------

    // The position (from 1) in the open stack of the innermost open element
    // named `name`, 0 when none is. Well-formed text always closes the
    // innermost one; the first end tag that does not switches to an index by
    // name, so that no end tag scans the stack (hostile text of many open
    // elements and many end tags that close none would cost their product).
    std::size_t innermostOpen(std::u16string_view name)
    {
        if (!open_.empty() && hasName(open_.back(), name))
            return open_.size();
        return innermostOpenByName(name);
    }

    [[gnu::noinline]] std::size_t innermostOpenByName(std::u16string_view name)
    {
        if (!byNameActive_) {
            byNameActive_ = true;
            outerSameName_.reserve(open_.size());
            for (std::size_t k = 0; k < open_.size(); ++k)
                indexByName(k);
        }
        const auto found = innermostByName_.find(name);
        return found == innermostByName_.end() ? 0 : found->second;
    }

    void pushOpen(std::uint32_t number)
    {
        open_.push_back(number);
        if (byNameActive_)
            indexByName(open_.size() - 1);
    }

    // Pops the innermost open element; it is `closing_` afterwards.
    void popOpen()
    {
        closing_ = open_.back();
        if (byNameActive_) {
            innermostByName_[nameOf(closing_)] = outerSameName_.back();
            outerSameName_.pop_back();
        }
        open_.pop_back();
    }

    void indexByName(std::size_t k)
    {
        std::uint32_t& innermost = innermostByName_[nameOf(open_[k])];
        outerSameName_.push_back(innermost);
        innermost = static_cast<std::uint32_t>(k + 1);
    }

    // Whether the element's name is exactly `name`: never longer than the
    // name it is compared with to find out.
    bool hasName(std::uint32_t number, std::u16string_view name) const
    {
        const XmlElementRecord& r = doc_.rec(number);
        const std::size_t begin = r.start + 1;
        if (r.nameLength() != 0)
            return r.nameLength() == name.size() && sameUnits(t_ + begin, name);
        return begin + name.size() < n_ && sameUnits(t_ + begin, name) && endsName(t_[begin + name.size()]);
    }

    std::u16string_view nameOf(std::uint32_t number) const
    {
        const XmlElementRecord& r = doc_.rec(number);
        const std::size_t begin = r.start + 1;
        return {t_ + begin, r.nameLength() != 0 ? r.nameLength() : nameLengthAt(begin)};
    }

    // An element left open: reduced to its start tag; its children become
    // its following siblings.
    void unend(std::uint32_t number)
    {
        XmlElementRecord& u = doc_.rec(number);
        std::string attributes = " tagname=\"";
        appendResultText(attributes, nameOf(number));
        attributes += "\" offset=\"";
        appendNumber(attributes, u.start);
        attributes += "\" offset2=\"";
        appendNumber(attributes, u.start + u.startTagLength());
        attributes += '"';
        errors_ = true;
        doc_.addResult("unended_start_tag", attributes);

        u.length = u.startTagLength();
        u.tagLengths = u.startTagLength();
        const std::uint32_t first = u.firstChild;
        if (first == 0)
            return;
        const std::uint32_t last = doc_.rec(first).previous;
        const std::uint32_t parent = u.parent;
        for (std::uint32_t c = first; c != 0; c = doc_.rec(c).next)
            doc_.rec(c).parent = parent;
        doc_.rec(first).flags &= ~XmlElementRecord::kFirstSibling;
        doc_.rec(first).previous = number;
        doc_.rec(last).next = u.next;
        if (u.next != 0)
            doc_.rec(u.next).previous = last;
        else
            doc_.rec(doc_.rec(parent).firstChild).previous = last;
        u.next = first;
        u.firstChild = 0;
        levelsChanged_ = true;
    }

    // --- After the scan ------------------------------------------------------

    // Moved children took their subtrees along: number the levels again.
    void renumberLevels()
    {
        std::uint32_t node = doc_.rec(0).firstChild;
        while (node != 0) {
            XmlElementRecord& r = doc_.rec(node);
            const std::uint32_t level =
                r.parent == 0
                    ? 1
                    : std::min<std::uint32_t>(doc_.rec(r.parent).level() + 1, XmlElementRecord::kLevelMask);
            r.flags = (r.flags & ~(XmlElementRecord::kLevelMask | XmlElementRecord::kFirstSibling)) | level |
                      (doc_.rec(r.parent).firstChild == node ? XmlElementRecord::kFirstSibling : 0);
            if (r.firstChild != 0) {
                node = r.firstChild;
                continue;
            }
            while (node != 0 && doc_.rec(node).next == 0)
                node = doc_.rec(node).parent;
            if (node != 0)
                node = doc_.rec(node).next;
        }
    }

    void checkRoot()
    {
        const std::uint32_t root = doc_.rec(0).firstChild;
        if (root == 0) {
            errors_ = true;
            doc_.addResult("no_root_element");
        } else if (doc_.rec(root).next != 0) {
            errors_ = true;
            std::string attributes = " offset=\"";
            appendNumber(attributes, doc_.rec(doc_.rec(root).next).start);
            attributes += '"';
            doc_.addResult("root_has_sibling", attributes);
        }
    }

    // --- Small helpers -------------------------------------------------------

    std::size_t nameLengthAt(std::size_t from) const
    {
        std::size_t j = from;
        while (j < n_ && !endsName(t_[j]))
            ++j;
        return j - from;
    }

    void report(std::string_view event, std::string_view kind, std::size_t offset)
    {
        errors_ = true;
        std::string attributes;
        if (!kind.empty()) {
            attributes += " type=\"";
            attributes += kind;
            attributes += '"';
        }
        attributes += " offset=\"";
        appendNumber(attributes, offset);
        attributes += '"';
        doc_.addResult(event, attributes);
    }

    XmlDocument& doc_;
    const char16_t* const t_;
    const std::size_t n_;
    const std::size_t recordLimit_;
    std::vector<std::uint32_t> open_; // records of the open elements, outermost first
    std::uint32_t closing_ = 0;       // the element popOpen took off last
    bool byNameActive_ = false;
    std::unordered_map<std::u16string_view, std::uint32_t> innermostByName_; // name -> position from 1
    std::vector<std::uint32_t> outerSameName_; // per open element: the next outer one of its name
    bool errors_ = false;
    bool levelsChanged_ = false;
};

bool XmlDocument::parse()
{
    clearIndex(text_.size() / 64 + 8);
    elementLimitReached_ = false;
    return Parser(*this).run();
}

} // namespace tr60
