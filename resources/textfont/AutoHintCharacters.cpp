// AutoHintCharacters SOURCE_FONT FACE_INDEX OUTPUT
//
// Writes to OUTPUT (UTF-8) every character whose glyph FreeType's
// auto-hinter reads when it measures SOURCE_FONT. The auto-hinter sets a
// face's blue zones and stem widths from a fixed set of reference glyphs, so
// a cut of the font hints (and draws) its glyphs as the whole font does only
// when it holds those glyphs too. The set is FreeType's, so it is found by
// watching this FreeType read the font: the glyphs whose outlines it reads
// while it loads one glyph of each kind the program draws.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t bigEndian(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

struct Watched {
    std::string bytes;
    std::uint32_t glyfBegin = 0;
    std::uint32_t glyfEnd = 0;
    bool watching = false;
    std::vector<std::uint32_t> glyfReads; // offsets into glyf
};

unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto& font = *static_cast<Watched*>(stream->descriptor.pointer);
    if (font.watching && offset >= font.glyfBegin && offset < font.glyfEnd)
        font.glyfReads.push_back(static_cast<std::uint32_t>(offset - font.glyfBegin));
    if (count == 0) // a seek
        return offset <= font.bytes.size() ? 0 : 1;
    if (offset >= font.bytes.size())
        return 0;
    const unsigned long n = std::min<unsigned long>(count, font.bytes.size() - offset);
    std::copy_n(font.bytes.data() + offset, n, buffer);
    return n;
}

void appendUtf8(std::string& out, FT_ULong c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "AutoHintCharacters: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return fail("usage: AutoHintCharacters SOURCE_FONT FACE_INDEX OUTPUT");
    Watched font;
    {
        std::ifstream in(argv[1], std::ios::binary);
        font.bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (!in && !in.eof())
            return fail(std::string("cannot read ") + argv[1]);
    }
    const long faceIndex = std::stol(argv[2]);
    try {
        // The face's table directory (inside a collection, the face's own).
        std::size_t directory = 0;
        if (font.bytes.compare(0, 4, "ttcf") == 0)
            directory = bigEndian(font.bytes, 12 + 4 * static_cast<std::size_t>(faceIndex), 4);
        const std::uint32_t tables = bigEndian(font.bytes, directory + 4, 2);
        for (std::uint32_t i = 0; i < tables; ++i) {
            const std::size_t entry = directory + 12 + 16 * i;
            if (font.bytes.compare(entry, 4, "glyf") == 0) {
                font.glyfBegin = bigEndian(font.bytes, entry + 8, 4);
                font.glyfEnd = font.glyfBegin + bigEndian(font.bytes, entry + 12, 4);
            }
        }
    } catch (const std::out_of_range&) {
        return fail(std::string(argv[1]) + " is cut short");
    }
    if (font.glyfEnd <= font.glyfBegin)
        return fail(std::string(argv[1]) + " has no TrueType outlines (glyf)");

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return fail("FreeType does not start");
    FT_StreamRec stream{};
    stream.size = font.bytes.size();
    stream.descriptor.pointer = &font;
    stream.read = readFont;
    FT_Open_Args open{};
    open.flags = FT_OPEN_STREAM;
    open.stream = &stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(library, &open, faceIndex, &face) != 0)
        return fail(std::string("FreeType cannot open ") + argv[1]);
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    FT_ULong locaSize = 0;
    if (head == nullptr || FT_Load_Sfnt_Table(face, TTAG_loca, 0, nullptr, &locaSize) != 0)
        return fail(std::string(argv[1]) + " has no glyph locations (loca)");
    std::vector<FT_Byte> locaBytes(locaSize);
    (void)FT_Load_Sfnt_Table(face, TTAG_loca, 0, locaBytes.data(), &locaSize);
    const std::string loca(locaBytes.begin(), locaBytes.end());
    const bool longOffsets = head->Index_To_Loc_Format != 0;
    const std::size_t glyphs = std::min<std::size_t>(static_cast<std::size_t>(face->num_glyphs),
                                                     loca.size() / (longOffsets ? 4 : 2) - 1);
    std::vector<std::uint32_t> starts(glyphs);
    for (std::size_t g = 0; g < glyphs; ++g)
        starts[g] = longOffsets ? bigEndian(loca, 4 * g, 4) : 2 * bigEndian(loca, 2 * g, 2);

    (void)FT_Set_Pixel_Sizes(face, 0, 12);
    font.watching = true;
    // A Han character, a Latin letter, a digit and CJK punctuation: every
    // kind of glyph the program's texts hold.
    for (const FT_ULong probe : {0x952EUL, 0x0041UL, 0x0031UL, 0xFF0CUL, 0x3002UL})
        (void)FT_Load_Glyph(face, FT_Get_Char_Index(face, probe), FT_LOAD_TARGET_LIGHT);
    font.watching = false;

    std::vector<bool> read(glyphs, false);
    for (const std::uint32_t offset : font.glyfReads) {
        // The glyph whose outline holds the offset (the last one starting at or before it).
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        if (after != starts.begin())
            read[static_cast<std::size_t>(after - starts.begin() - 1)] = true;
    }
    std::string characters;
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) {
        if (glyph < glyphs && read[glyph] && c >= 0x20)
            appendUtf8(characters, c);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << characters << '\n';
    out.close();
    if (!out)
        return fail(std::string("cannot write ") + argv[3]);
    return 0;
}
