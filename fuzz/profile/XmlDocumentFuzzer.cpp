// Arbitrary text through the XML engine: parse, walk every element with the
// navigation the profile loader uses, read every attribute, then edit and
// parse the edited text again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/XmlDocument.h"

namespace {

std::u16string nameAt(const tr60::XmlDocument& doc, std::uint32_t number)
{
    const std::u16string& text = doc.text();
    const std::size_t begin = doc.record(number).start + 1;
    std::size_t end = begin;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\t' && text[end] != u'\r' &&
           text[end] != u'\n' && text[end] != u'/' && text[end] != u'>')
        ++end;
    return text.substr(begin, end - begin);
}

// Visits the children of the parent position in order, by name.
std::size_t walk(tr60::XmlDocument& doc, int depth)
{
    std::size_t visited = 0;
    while (true) {
        const std::uint32_t current = doc.currentPos();
        const std::uint32_t next =
            current != 0 ? doc.record(current).next : doc.record(doc.parentPos()).firstChild;
        if (next == 0)
            break;
        if (!doc.findElement(nameAt(doc, next)) || doc.currentPos() != next)
            std::abort(); // finding the next sibling by its name must land on it
        ++visited;
        const auto attributes = doc.attributes();
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            bool first = true;
            for (std::size_t k = 0; k < i && first; ++k)
                first = attributes[k].name != attributes[i].name;
            // The first attribute of a name is the one read.
            if (first && doc.getAttribute(attributes[i].name) !=
                             tr60::XmlDocument::decodeValue(attributes[i].rawValue))
                std::abort();
        }
        if (depth < 200 && doc.enterElement()) {
            visited += walk(doc, depth + 1);
            if (!doc.leaveElement() || doc.currentPos() != next)
                std::abort();
        }
    }
    return visited;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // First byte: how to read the rest (UTF-8, or raw 16-bit units).
    std::u16string text;
    if ((data[0] & 1) != 0) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        text = tr60::toUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    tr60::XmlDocument doc;
    const bool wellFormed = doc.setText(text);
    doc.resetPosition();
    const std::size_t visited = walk(doc, 0);
    if (visited + 1 > doc.recordCount())
        std::abort();

    // Edit: a child of the root and an attribute, then parse what came out.
    doc.resetPosition();
    const std::uint32_t root = doc.record(0).firstChild;
    if (root != 0 && doc.findElement(nameAt(doc, root))) {
        doc.enterElement();
        // A root in the short form becomes "<root>...</root>"; an end tag
        // holds at most kEndTagMax units, so a root whose name is longer
        // than that leaves cannot get a child, and the text stays as it was.
        const bool roomForEndTag = !doc.record(root).isShortForm() ||
                                   nameAt(doc, root).size() + 3 <= tr60::XmlElementRecord::kEndTagMax;
        const std::u16string before = doc.text();
        const bool added = doc.addElement(u"added", {{"n", 1}, {"t", std::u16string_view(u"<&\"'>")}});
        if (added != roomForEndTag || (!added && doc.text() != before))
            std::abort();
        if (!added)
            return 0;
        if (!doc.setAttribute("more", u"x&y"))
            std::abort();
        if (doc.getAttribute("t") != u"<&\"'>" || doc.getAttribute("more") != u"x&y")
            std::abort();
        const std::uint32_t count = doc.recordCount();
        tr60::XmlDocument again;
        const bool reparsed = again.setText(doc.text());
        if (wellFormed && (!reparsed || again.recordCount() != count))
            std::abort(); // edits of a well-formed document keep it well formed
    }
    return 0;
}
