#include "profile/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "profile/XmlEntities.h"

namespace tr60 {
namespace {

std::string utf8(const std::u16string& text)
{
    return toUtf8(text);
}

bool hasEvent(const XmlDocument& doc, const std::string& event)
{
    return doc.result().find("<" + event) != std::string::npos;
}

// Every record agrees with the text: it starts with "<" and its name, its
// length ends at its end tag, children lie inside their parent in order, and
// the sibling links and first-child bits are consistent.
void expectIndexConsistent(const XmlDocument& doc)
{
    const std::u16string& text = doc.text();
    for (std::uint32_t n = 1; n < doc.recordCount(); ++n) {
        SCOPED_TRACE("record " + std::to_string(n));
        const XmlElementRecord& r = doc.record(n);
        ASSERT_LT(r.start, text.size());
        ASSERT_EQ(text[r.start], u'<');
        ASSERT_LE(r.start + r.length, text.size());
        ASSERT_GE(r.length, r.startTagLength());
        EXPECT_EQ(text[r.start + r.startTagLength() - 1], u'>');
        if (r.endTagLength() != 0) {
            EXPECT_EQ(text.substr(r.start + r.length - r.endTagLength(), 2), u"</");
            EXPECT_EQ(text[r.start + r.length - 1], u'>');
        }
        const XmlElementRecord& parent = doc.record(r.parent);
        if (r.parent != 0) {
            EXPECT_GE(r.start, parent.start + parent.startTagLength());
            EXPECT_LE(r.start + r.length, parent.start + parent.length);
            EXPECT_EQ(r.level(), parent.level() + 1);
        } else {
            EXPECT_EQ(r.level(), 1u);
        }
        EXPECT_EQ(parent.firstChild == n, (r.flags & XmlElementRecord::kFirstSibling) != 0);
        if (r.next != 0) {
            EXPECT_EQ(doc.record(r.next).previous, n);
            EXPECT_GE(doc.record(r.next).start, r.start + r.length);
        } else {
            EXPECT_EQ(doc.record(parent.firstChild).previous, n) << "last child reachable in one step";
        }
    }
}

TEST(XmlDocument, ShortFormParentGetsAChild)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<a/>\r\n"));
    ASSERT_TRUE(doc.findElement(u"a"));
    ASSERT_TRUE(doc.enterElement());
    ASSERT_TRUE(doc.addElement(u"b"));
    EXPECT_EQ(utf8(doc.text()), "<a>\r\n<b/>\r\n</a>\r\n");
    ASSERT_TRUE(doc.leaveElement());
    EXPECT_EQ(doc.elementName(), u"a");
    expectIndexConsistent(doc);
    // The built text parses back to the same shape.
    XmlDocument again;
    EXPECT_TRUE(again.setText(doc.text()));
    EXPECT_EQ(again.recordCount(), doc.recordCount());
}

// An end tag holds at most 1023 units, so a short-form element whose name is
// longer than 1020 cannot get a child: the engine refuses and changes nothing.
TEST(XmlDocument, ShortFormParentWithANameNoEndTagHoldsGetsNoChild)
{
    for (const std::size_t length : {std::size_t{1020}, std::size_t{1021}}) {
        SCOPED_TRACE(length);
        XmlDocument doc;
        const std::u16string text = u"$<" + std::u16string(length, u'\uFFFD') + u"/>";
        doc.setText(text);
        ASSERT_TRUE(doc.findElement(std::u16string(length, u'\uFFFD')));
        ASSERT_TRUE(doc.enterElement());
        const bool added = doc.addElement(u"b");
        EXPECT_EQ(added, length <= 1020);
        if (!added) {
            EXPECT_EQ(doc.text(), text);
            EXPECT_EQ(doc.recordCount(), 2u);
        }
        expectIndexConsistent(doc);
    }
}

TEST(XmlDocument, ChildOfAnOddShortFormStaysParseable)
{
    // A stray slash before "/>" must not leave a start tag that reads as short again.
    for (const char16_t* text : {u"<a//>", u"<a />", u"<a x=\"1\"/>"}) {
        SCOPED_TRACE(utf8(text));
        XmlDocument doc;
        ASSERT_TRUE(doc.setText(text));
        doc.findElement(u"a");
        doc.enterElement();
        ASSERT_TRUE(doc.addElement(u"b"));
        expectIndexConsistent(doc);
        XmlDocument again;
        EXPECT_TRUE(again.setText(doc.text())) << again.result();
        EXPECT_EQ(again.recordCount(), 3u);
    }
}

TEST(XmlDocument, AddElementWithAttributesEqualsAddThenSet)
{
    XmlDocument one;
    XmlDocument two;
    one.setText(u"<r/>");
    two.setText(u"<r/>");
    one.findElement(u"r");
    two.findElement(u"r");
    one.enterElement();
    two.enterElement();
    ASSERT_TRUE(one.addElement(u"x", {{"ID", -12}, {"t1", std::u16string_view(u"a<&\"'>b")}}));
    ASSERT_TRUE(two.addElement(u"x"));
    ASSERT_TRUE(two.setAttribute("ID", -12));
    ASSERT_TRUE(two.setAttribute("t1", u"a<&\"'>b"));
    EXPECT_EQ(one.text(), two.text());
    EXPECT_EQ(one.getAttribute("t1"), u"a<&\"'>b");
    EXPECT_FALSE(one.addElement(u"y", {{"bad name", 1}}));
    expectIndexConsistent(one);
}

TEST(XmlDocument, BuildsTheSavedShapeFromTheDeclaration)
{
    XmlDocument doc;
    doc.setText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    ASSERT_TRUE(doc.addElement(u"R"));
    doc.enterElement();
    ASSERT_TRUE(doc.addElement(u"A"));
    ASSERT_TRUE(doc.setAttribute("n", 1));
    ASSERT_TRUE(doc.addElement(u"B"));
    doc.enterElement();
    ASSERT_TRUE(doc.addElement(u"C"));
    ASSERT_TRUE(doc.setAttribute("t", u"x"));
    doc.leaveElement();
    ASSERT_TRUE(doc.addElement(u"D", u"a<b"));
    EXPECT_EQ(utf8(doc.text()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n<A n=\"1\"/>\r\n<B>\r\n"
                                "<C t=\"x\"/>\r\n</B>\r\n<D>a&lt;b</D>\r\n</R>\r\n");
    expectIndexConsistent(doc);
}

TEST(XmlDocument, InsertingInTheMiddleShiftsWhatFollows)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r>\r\n<a/>\r\n<c><d/></c>\r\n</r>\r\n"));
    doc.findElement(u"r");
    doc.enterElement();
    doc.findElement(u"a");
    ASSERT_TRUE(doc.addElement(u"b"));
    ASSERT_TRUE(doc.setAttribute("k", u"v"));
    EXPECT_EQ(utf8(doc.text()), "<r>\r\n<a/>\r\n<b k=\"v\"/>\r\n<c><d/></c>\r\n</r>\r\n");
    expectIndexConsistent(doc);
    // Attributes on an element with children shift its children too.
    doc.resetPosition();
    doc.findElement(u"r");
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"c"));
    ASSERT_TRUE(doc.setAttribute("long", u"0123456789"));
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"d"));
    EXPECT_EQ(doc.getAttribute("missing"), u"");
    expectIndexConsistent(doc);
    EXPECT_EQ(utf8(doc.text()), "<r>\r\n<a/>\r\n<b k=\"v\"/>\r\n<c long=\"0123456789\"><d/></c>\r\n</r>\r\n");
}

TEST(XmlDocument, SetAttributeReplacesOrAppends)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<a x='1' y=\"2\" />"));
    doc.findElement(u"a");
    ASSERT_TRUE(doc.setAttribute("x", u"10"));
    ASSERT_TRUE(doc.setAttribute("z", u"3"));
    EXPECT_EQ(utf8(doc.text()), "<a x=\"10\" y=\"2\" z=\"3\" />");
    EXPECT_EQ(doc.getAttribute("x"), u"10");
    EXPECT_EQ(doc.getAttribute("z"), u"3");
    expectIndexConsistent(doc);
    // Nothing to set on without a current element; names that would break the markup are refused.
    XmlDocument empty;
    EXPECT_FALSE(empty.setAttribute("x", u"1"));
    EXPECT_FALSE(doc.setAttribute("bad name", u"1"));
    EXPECT_FALSE(doc.addElement(u"a>b"));
    EXPECT_FALSE(doc.addElement(u""));
}

TEST(XmlDocument, AttributeEscapingRoundTrips)
{
    const std::u16string values[] = {
        u"<",     u"&", u"\"",           u"'",          u">", u"a < b & \"c\" 'd' > e", u"&amp;", u"&#65;",
        u"plain", u"",  u"\u4e2d\u6587", u"\U0001F600",
    };
    for (const std::u16string& value : values) {
        SCOPED_TRACE(utf8(value));
        XmlDocument doc;
        doc.setText(u"<a/>");
        doc.findElement(u"a");
        ASSERT_TRUE(doc.setAttribute("t1", value));
        EXPECT_EQ(doc.getAttribute("t1"), value);
        XmlDocument reread;
        reread.setText(doc.text());
        reread.findElement(u"a");
        EXPECT_EQ(reread.getAttribute("t1"), value);
    }
    XmlDocument doc;
    doc.setText(u"<a/>");
    doc.findElement(u"a");
    ASSERT_TRUE(doc.setAttribute("t1", u"<&\"'>"));
    EXPECT_EQ(utf8(doc.text()), "<a t1=\"&lt;&amp;&quot;&apos;&gt;\"/>");
}

TEST(XmlDocument, AttributeForms)
{
    struct Case {
        const char16_t* text;
        const char* name;
        const char16_t* value;
    } cases[] = {
        {u"<a b=\"1\"/>", "b", u"1"},
        {u"<a b='1'/>", "b", u"1"},
        {u"<a b=1 c=2>x</a>", "b", u"1"},
        {u"<a b=1 c=2>x</a>", "c", u"2"},
        {u"<a b = \"sp\" />", "b", u"sp"},
        {u"<a b=\"1\" b=\"2\"/>", "b", u"1"}, // the first wins
        {u"<a B=\"1\"/>", "b", u""},          // names compare exactly
        {u"<a b=\"x>y\"/>", "b", u"x>y"},     // '>' inside quotes
        {u"<a bb=\"1\" b=\"2\"/>", "b", u"2"},
        {u"<a/>", "b", u""},
        {u"<a b/>", "b", u""},
        {u"<a b=\"&lt;&#x41;&#65;&amp;\"/>", "b", u"<AA&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text) + " " + c.name);
        XmlDocument doc;
        doc.setText(c.text);
        ASSERT_TRUE(doc.findElement(u"a"));
        EXPECT_EQ(doc.getAttribute(c.name), c.value);
        EXPECT_EQ(doc.getAttribute(toUtf16(c.name)), c.value);
    }
}

TEST(XmlDocument, FindIsExactAndMovesForward)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><b/><B/><bb/><b x=\"2\"/></r>"));
    ASSERT_TRUE(doc.findElement(u"r"));
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"B"));
    EXPECT_EQ(doc.record(doc.currentPos()).start, 7u);
    ASSERT_TRUE(doc.findElement(u"b")); // the next "b" after "B"
    EXPECT_EQ(doc.getAttribute("x"), u"2");
    const auto position = doc.currentPos();
    EXPECT_FALSE(doc.findElement(u"b"));
    EXPECT_EQ(doc.currentPos(), position) << "a failed find leaves the position";
    EXPECT_FALSE(doc.findElement(u"r")) << "finds only among the parent's children";
    EXPECT_TRUE(doc.leaveElement());
    EXPECT_FALSE(doc.leaveElement());
    EXPECT_EQ(doc.nodeKind(), kXmlNodeElement);
    doc.resetPosition();
    EXPECT_EQ(doc.nodeKind(), kXmlNodeNone);
    EXPECT_FALSE(doc.enterElement());
}

TEST(XmlDocument, EntityReferences)
{
    struct Case {
        const char16_t* raw;
        const char16_t* decoded;
    } cases[] = {
        {u"&#x41;", u"A"},
        {u"&#X41;", u"A"},
        {u"&#65;", u"A"},
        {u"&amp;", u"&"},
        {u"&lt;&gt;&quot;&apos;", u"<>\"'"},
        {u"&nbsp;", u"\u00a0"},
        {u"&euro;&thetasym;&Omega;&omega;", u"\u20ac\u03d1\u03a9\u03c9"},
        {u"&AMP;", u"&AMP;"}, // letter case as written
        {u"&unknown;", u"&unknown;"},
        {u"&#0;", u"&#0;"}, // code point 0 stays
        {u"&#x;", u"&#x;"},
        {u"&#12a;", u"&#12a;"},
        {u"&amp", u"&amp"}, // no ';'
        {u"&averyverylongname;", u"&averyverylongname;"},
        {u"& amp;", u"& amp;"},
        {u"&#x1F600;", u"\U0001F600"}, // a surrogate pair
        {u"&#128512;", u"\U0001F600"},
        {u"&#x110000;", u"&#x110000;"},
        {u"a&&amp;b", u"a&&b"},
        {u"&\u4e2d;", u"&\u4e2d;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.raw));
        EXPECT_EQ(XmlDocument::decodeValue(c.raw), c.decoded);
    }
    EXPECT_EQ(xml::namedEntityCount(), 253u);
    EXPECT_EQ(xml::namedEntity(u"apos"), 39u);
    EXPECT_EQ(xml::namedEntity(u"yuml"), 255u);
    EXPECT_EQ(xml::namedEntity(u"Yuml"), 376u);
}

TEST(XmlDocument, WhiteSpaceNormalisationFlags)
{
    EXPECT_EQ(XmlDocument::decodeValue(u"  a  b  ", kXmlTrimValues), u"a  b");
    EXPECT_EQ(XmlDocument::decodeValue(u"  a \r\n b  ", kXmlCollapseValues), u"a b");
    EXPECT_EQ(XmlDocument::decodeValue(u"  a  ", 0), u"  a  ");
}

struct ParseCase {
    const char* label;
    const char16_t* text;
    bool wellFormed;
    const char* event;      // expected in the result, or ""
    const char* rootName;   // "" for none
    std::uint32_t elements; // records besides the document
};

class XmlParse : public testing::TestWithParam<ParseCase> {};

TEST_P(XmlParse, RecordsEventsAndKeepsWhatItCanPlace)
{
    const ParseCase& c = GetParam();
    XmlDocument doc;
    EXPECT_EQ(doc.setText(c.text), c.wellFormed) << doc.result();
    if (*c.event != '\0') {
        EXPECT_TRUE(hasEvent(doc, c.event)) << doc.result();
    }
    EXPECT_EQ(doc.recordCount() - 1, c.elements) << doc.result();
    if (*c.rootName != '\0') {
        EXPECT_TRUE(doc.findElement(toUtf16(c.rootName)));
        EXPECT_EQ(doc.record(0).firstChild, doc.currentPos());
    }
    expectIndexConsistent(doc);
}

const ParseCase kParseCases[] = {
    {"plain", u"<a><b/></a>", true, "", "a", 2},
    {"declaration_comment_cdata_doctype",
     u"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x>\">]><!-- <b/> --><a><![CDATA[<c/>]]></a>", true,
     "", "a", 1},
    {"root_has_sibling", u"<a/><b/>", false, "root_has_sibling", "a", 2},
    {"no_root", u"text only", false, "no_root_element", "", 0},
    {"empty", u"", false, "no_root_element", "", 0},
    {"lone_end_tag", u"<a></b></a>", false, "lone_end_tag", "a", 1},
    {"unended_inner", u"<a><b><c/></a>", false, "unended_start_tag", "a", 3},
    {"unended_at_end", u"<a><b>", false, "unended_start_tag", "a", 2},
    {"name_must_end", u"<ab></a></ab>", false, "lone_end_tag", "ab", 1},
    {"first_tag_syntax", u"<a>< b/></a>", false, "first_tag_syntax", "a", 1},
    {"exclamation", u"<a><!x></a>", false, "exclamation_tag_syntax", "a", 1},
    {"comment_syntax", u"<a><!-x></a>", false, "comment_tag_syntax", "a", 1},
    {"cdata_syntax", u"<a><![x]></a>", false, "cdata_section_syntax", "a", 1},
    {"doctype_syntax", u"<!DOCTYPEX><a/>", false, "doctype_tag_syntax", "a", 1},
    {"unterminated_start", u"<a><b x=\"1", false, "unterminated_tag_syntax type=\"start_tag", "a", 1},
    {"unterminated_end", u"<a></a", false, "unterminated_tag_syntax type=\"end_tag", "a", 1},
    {"unterminated_pi", u"<a/><?pi", false, "unterminated_tag_syntax type=\"processing_instruction", "a", 1},
    {"unterminated_comment", u"<a/><!-- x", false, "unterminated_tag_syntax type=\"comment", "a", 1},
    {"unterminated_cdata", u"<a/><![CDATA[x", false, "unterminated_tag_syntax type=\"cdata_section", "a", 1},
    {"unterminated_doctype", u"<!DOCTYPE a [", false, "unterminated_tag_syntax type=\"document_type", "", 0},
    {"unterminated_lt", u"<a/><", false, "unterminated_tag_syntax type=\"tag", "a", 1},
    {"non_ascii_name", u"<\u4e2d\u6587 x=\"1\"/>", true, "", "\u4e2d\u6587", 1},
    {"tag_cut_by_next_tag", u"<a><b x=\"1\" <c/></a>", false, "unterminated_tag_syntax type=\"start_tag", "a",
     2},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& param) {
                             return std::string(param.param.label);
                         });

// After an end tag that closes nothing, end tags are matched by name
// through an index: each still closes the innermost open element of its name.
TEST(XmlDocument, EndTagsAfterALoneOneStillCloseTheInnermostOfTheirName)
{
    XmlDocument doc;
    const std::u16string text = u"<a><b><a><c></x></a><d/></b></a>";
    EXPECT_FALSE(doc.setText(text));
    EXPECT_TRUE(hasEvent(doc, "lone_end_tag"));
    EXPECT_NE(doc.result().find("tagname=\"c\""), std::string::npos) << doc.result();
    ASSERT_EQ(doc.recordCount(), 6u);
    ASSERT_TRUE(doc.findElement(u"a"));
    const XmlElementRecord& outer = doc.record(doc.currentPos());
    EXPECT_EQ(outer.length, text.size());
    EXPECT_EQ(outer.endTagLength(), 4u);
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"b"));
    EXPECT_EQ(doc.record(doc.currentPos()).endTagLength(), 4u);
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(doc.record(doc.currentPos()).length, std::u16string_view(u"<a><c></x></a>").size());
    ASSERT_TRUE(doc.findElement(u"d")) << "after the inner a, inside b";
    expectIndexConsistent(doc);
}

TEST(XmlDocument, NestedElementsThenEndTagsOfAnotherName)
{
    constexpr int kDepth = 2000;
    std::u16string text;
    for (int i = 0; i < kDepth; ++i)
        text += u"<a>";
    for (int i = 0; i < kDepth; ++i)
        text += u"</b>";
    XmlDocument doc;
    EXPECT_FALSE(doc.setText(text));
    EXPECT_TRUE(hasEvent(doc, "lone_end_tag")); // the result text holds the first events only
    EXPECT_EQ(doc.recordCount(), kDepth + 1u);
    EXPECT_EQ(doc.record(1).length, 3u) << "every a is unended";
    expectIndexConsistent(doc);
}

TEST(XmlDocument, ALimitByLengthStopsTheIndexOfADenseText)
{
    std::u16string text;
    for (int i = 0; i < 70000; ++i)
        text += u"<a/>";
    XmlDocument doc;
    doc.limitElementsByLength(24);
    EXPECT_FALSE(doc.setText(text));
    EXPECT_TRUE(doc.elementLimitReached());
    EXPECT_TRUE(hasEvent(doc, "element_limit"));
    EXPECT_EQ(doc.recordCount(), 65536u);
    doc.limitElementsByLength(0);
    EXPECT_FALSE(doc.setText(text)) << "root_has_sibling";
    EXPECT_FALSE(doc.elementLimitReached());
    EXPECT_EQ(doc.recordCount(), 70001u);
}

TEST(XmlDocument, UnendedElementLosesItsChildrenToItsSiblings)
{
    XmlDocument doc;
    EXPECT_FALSE(doc.setText(u"<r><a><b/><c/></r>"));
    ASSERT_TRUE(doc.findElement(u"r"));
    doc.enterElement();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(doc.record(doc.currentPos()).length, 3u) << "reduced to its start tag";
    EXPECT_TRUE(doc.findElement(u"b")) << "children became following siblings";
    EXPECT_TRUE(doc.findElement(u"c"));
    EXPECT_NE(doc.result().find("tagname=\"a\""), std::string::npos) << doc.result();
    expectIndexConsistent(doc);
}

TEST(XmlDocument, DeepUnendedNestingStaysLinear)
{
    // 200 000 start tags never closed: every one is unended, and the parse
    // must not take quadratic time or recurse.
    std::u16string text;
    for (int i = 0; i < 200000; ++i)
        text += u"<a>";
    XmlDocument doc;
    EXPECT_FALSE(doc.setText(text));
    EXPECT_EQ(doc.recordCount(), 200001u);
    EXPECT_LE(doc.result().size(), 1100u) << "the result text is capped";
    ASSERT_TRUE(doc.findElement(u"a"));
    int siblings = 1;
    while (doc.findElement(u"a"))
        ++siblings;
    EXPECT_EQ(siblings, 200000);
}

TEST(XmlDocument, ManyElementsUseSeveralIndexPages)
{
    std::u16string text = u"<r>";
    for (int i = 0; i < 70000; ++i)
        text += u"<x/>";
    text += u"</r>";
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(text));
    EXPECT_EQ(doc.recordCount(), 70002u);
    doc.findElement(u"r");
    doc.enterElement();
    int count = 0;
    while (doc.findElement(u"x"))
        ++count;
    EXPECT_EQ(count, 70000);
    // Appending after the last of many is still consistent.
    ASSERT_TRUE(doc.addElement(u"y"));
    expectIndexConsistent(doc);
}

} // namespace
} // namespace tr60
