#include "profile/XmlFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "profile/XmlDocument.h"
#include "tests/TempDir.h"

namespace tr60 {
namespace {

std::string utf16le(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string utf16be(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

// UTF-32 code units of UTF-16 text, low byte first or last.
std::string utf32(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>(c >> (8 * (bigEndian ? 3 - k : k)));
    }
    return bytes;
}

bool hasEvent(const XmlDocument& doc, const std::string& event)
{
    return doc.result().find("<" + event) != std::string::npos;
}

TEST(CodePages, NamesTheFileLayerKnows)
{
    struct Case {
        const char* name;
        int codePage;
    } cases[] = {
        {"UTF-8", 65001},
        {"utf8", 65001},
        {"Utf-8", 65001},
        {"UTF8", 65001},
        {"UTF-32", 65005},
        {"UTF-32LE", 65005},
        {"utf-32", 12000},
        {"Utf-32", 12000},
        {"utf-16", 1200},
        {"UTF-16LE", 1200},
        {"unicode", 1200},
        {"ucs-2", 1200},
        {"utf-16be", 1201},
        {"unicodeFFFE", 1201},
        {"utf-7", 65000},
        {"us-ascii", 20127},
        {"ISO-8859-1", 28591},
        {"latin1", 28591},
        {"windows-1252", 1252},
        {"ms-ansi", 1252},
        {"x-ansi", 1252},
        {"GBK", 936},
        {"gb2312", 936},
        {"cp936", 936},
        {"GB18030", 54936},
        {"Big5", 950},
        {"Shift_JIS", 932},
        {"EUC-KR", 51949},
        {"ks_c_5601-1987", 949},
        {"koi8-r", 20866},
        {"iso-8859-15", 28605},
        {"IBM437", 437},
        {"euc-jp", 51932},
        {"no-such-charset", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xmlfile::codePageOf(c.name), c.codePage);
    }
    EXPECT_EQ(xmlfile::codePageOf(std::string(100, 'a')), -1);
    EXPECT_GE(xmlfile::charsetNameCount(), 365u);
}

TEST(DeclaredEncoding, FromXmlDeclarationOrHtmlMeta)
{
    struct Case {
        const char* head;
        const char* encoding;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"GBK\"?><a/>", "GBK"},
        {"<?xml version='1.0' encoding = 'utf-16' ?>", "utf-16"},
        {"<?xml version=\"1.0\"?><a encoding=\"x\"/>", ""},
        {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"></head>", "big5"},
        {"<HTML><META CHARSET=\"koi8-r\">", "koi8-r"},
        {"<a/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(xmlfile::declaredEncoding(std::string_view(c.head)), c.encoding);
    }
}

class XmlFiles : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.file(name);
        testing::writeText(path, bytes);
        return path;
    }
    testing::TempDir dir;
};

TEST_F(XmlFiles, EncodingsAndMarks)
{
    const std::u16string text = u"<a t=\"\u4e2d\u00e9\U0001F600\"/>";
    const std::string utf8 = toUtf8(text);
    struct Case {
        const char* label;
        std::string bytes;
        const char* event;
        unsigned bom;
    } cases[] = {
        {"utf8", utf8, "utf8_detection", 0},
        {"utf8_bom", "\xEF\xBB\xBF" + utf8, "bom", kXmlBomUtf8},
        {"utf16le_bom", "\xFF\xFE" + utf16le(text), "bom", kXmlBomUtf16LE},
        {"utf16be_bom", "\xFE\xFF" + utf16be(text), "endian_swap", kXmlBomUtf16BE},
        // FF FE 00 00 is UTF-32's mark, not UTF-16's followed by a null.
        {"utf32le_bom", std::string("\xFF\xFE\0\0", 4) + utf32(text, false), "bom", 0},
        {"utf32be_bom", std::string("\0\0\xFE\xFF", 4) + utf32(text, true), "bom", 0},
        {"utf8_declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8, "read", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        XmlDocument doc;
        ASSERT_TRUE(doc.loadFile(write(c.label, c.bytes))) << doc.result();
        EXPECT_TRUE(hasEvent(doc, c.event)) << doc.result();
        EXPECT_EQ(doc.flags() & kXmlBomMask, c.bom);
        ASSERT_TRUE(doc.findElement(u"a"));
        EXPECT_EQ(doc.getAttribute("t"), u"\u4e2d\u00e9\U0001F600");
    }
}

TEST_F(XmlFiles, NullsAreRemovedAndCounted)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadFile(write("nulls", std::string("<a\0 t=\"x\0y\"/>\0", 14))));
    EXPECT_NE(doc.result().find("<nulls_removed count=\"3\"/>"), std::string::npos) << doc.result();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(doc.getAttribute("t"), u"xy");

    XmlDocument wide;
    ASSERT_TRUE(wide.loadFile(write("nulls16", "\xFF\xFE" + utf16le(std::u16string(u"<a/>\0", 5)))));
    EXPECT_TRUE(hasEvent(wide, "nulls_removed"));
    EXPECT_EQ(wide.text(), u"<a/>");
}

TEST_F(XmlFiles, MalformedUtf8BecomesReplacementCharacters)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadFile(write("bad", "<a t=\"\xC3(\xE4\xB8\"/>")));
    EXPECT_TRUE(hasEvent(doc, "truncation_error")) << doc.result();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(doc.getAttribute("t"), u"\uFFFD(\uFFFD");
}

TEST_F(XmlFiles, SplitSequencesAcrossReadChunks)
{
    // Multi-byte characters at every alignment across the layer's read chunks.
    std::string body;
    while (body.size() < 700000)
        body += "\xE4\xB8\xAD\xF0\x9F\x98\x80"
                "a";
    XmlDocument doc;
    ASSERT_TRUE(doc.loadFile(write("big", "<a t=\"" + body + "\"/>"))) << doc.result();
    EXPECT_FALSE(hasEvent(doc, "truncation_error")) << doc.result();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(toUtf8(doc.getAttribute("t")), body);
}

TEST_F(XmlFiles, CodePagesThroughIconv)
{
    // "中文" in GBK, "Grüße" in Latin-1.
    XmlDocument gbk;
    ASSERT_TRUE(
        gbk.loadFile(write("gbk", "<?xml version=\"1.0\" encoding=\"GBK\"?><a t=\"\xD6\xD0\xCE\xC4\"/>")));
    EXPECT_TRUE(hasEvent(gbk, "converted_to")) << gbk.result();
    ASSERT_TRUE(gbk.findElement(u"a"));
    EXPECT_EQ(gbk.getAttribute("t"), u"\u4e2d\u6587");

    XmlDocument latin;
    ASSERT_TRUE(latin.loadFile(
        write("latin", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"Gr\xFC\xDF\x65\"/>")));
    ASSERT_TRUE(latin.findElement(u"a"));
    EXPECT_EQ(latin.getAttribute("t"), u"Gr\u00fc\u00dfe");

    // An unknown name is read as UTF-8, and says so.
    XmlDocument unknown;
    ASSERT_TRUE(unknown.loadFile(
        write("unknown", "<?xml version=\"1.0\" encoding=\"x-nothing\"?><a t=\"\xC3\xA9\"/>")));
    EXPECT_TRUE(hasEvent(unknown, "truncation_error"));
    ASSERT_TRUE(unknown.findElement(u"a"));
    EXPECT_EQ(unknown.getAttribute("t"), u"\u00e9");
}

TEST_F(XmlFiles, CodePageSequencesAcrossReadChunks)
{
    // Two-byte GBK characters after an odd prefix, well past one read chunk.
    std::string body = "x";
    std::u16string expected = u"x";
    for (int i = 0; i < 300000; ++i) {
        body += "\xD6\xD0";
        expected += u'\u4e2d';
    }
    XmlDocument doc;
    ASSERT_TRUE(
        doc.loadFile(write("big-gbk", "<?xml version=\"1.0\" encoding=\"GBK\"?><a t=\"" + body + "\"/>")));
    EXPECT_FALSE(hasEvent(doc, "truncation_error")) << doc.result();
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(doc.getAttribute("t"), expected);
}

TEST_F(XmlFiles, WritesInTheDeclaredEncoding)
{
    struct Case {
        const char* encoding;
        std::string expectedBody; // bytes of <a t="中"/>
        std::string prefix;
    } cases[] = {
        {"UTF-8", "<a t=\"\xE4\xB8\xAD\"/>", ""},
        {"GBK", "<a t=\"\xD6\xD0\"/>", ""},
        {"UTF-16BE", utf16be(u"<a t=\"\u4e2d\"/>"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        XmlDocument doc;
        const std::u16string declaration =
            u"<?xml version=\"1.0\" encoding=\"" + toUtf16(c.encoding) + u"\"?>";
        doc.setText(declaration + u"<a t=\"\u4e2d\"/>");
        const std::string path = dir.file(std::string("out-") + c.encoding);
        ASSERT_TRUE(doc.saveFile(path)) << doc.result();
        EXPECT_TRUE(hasEvent(doc, "write"));
        const std::string bytes = testing::readText(path);
        ASSERT_GE(bytes.size(), c.expectedBody.size());
        EXPECT_EQ(bytes.substr(bytes.size() - c.expectedBody.size()), c.expectedBody);
        // And reads back to the same text.
        XmlDocument back;
        ASSERT_TRUE(back.loadFile(path)) << back.result();
        EXPECT_EQ(back.text(), doc.text());
    }
}

TEST_F(XmlFiles, NewDocumentsWriteNoMarkReadOnesKeepTheirs)
{
    XmlDocument doc;
    doc.setText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>\r\n");
    const std::string path = dir.file("plain.xml");
    ASSERT_TRUE(doc.saveFile(path));
    EXPECT_EQ(testing::readText(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>\r\n");

    XmlDocument marked;
    ASSERT_TRUE(marked.loadFile(write("marked.xml", "\xEF\xBB\xBF<a/>")));
    const std::string again = dir.file("again.xml");
    ASSERT_TRUE(marked.saveFile(again));
    EXPECT_EQ(testing::readText(again), "\xEF\xBB\xBF<a/>");
}

TEST_F(XmlFiles, ConversionLossIsRecorded)
{
    XmlDocument doc;
    doc.setText(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"\u4e2d\"/>");
    const std::string path = dir.file("lossy.xml");
    ASSERT_TRUE(doc.saveFile(path));
    EXPECT_TRUE(hasEvent(doc, "conversion_loss")) << doc.result();
    EXPECT_NE(testing::readText(path).find("t=\"?\""), std::string::npos);
}

TEST_F(XmlFiles, FileErrors)
{
    XmlDocument doc;
    const FileResult missing = doc.loadFile(dir.file("missing.xml"));
    EXPECT_EQ(missing.code(), FileCode::notFound);
    EXPECT_TRUE(hasEvent(doc, "file_error"));
    EXPECT_NE(missing.detail().find("missing.xml"), std::string::npos) << missing.detail();
    EXPECT_EQ(doc.recordCount(), 1u);
    EXPECT_FALSE(doc.loadFile(dir.file(""))); // a directory

    XmlDocument out;
    out.setText(u"<a/>");
    EXPECT_FALSE(out.saveFile(dir.file("no/such/dir/file.xml")));
    EXPECT_TRUE(hasEvent(out, "file_error"));
}

} // namespace
} // namespace tr60
