#!/usr/bin/python3
"""Cuts the font the program's own texts are drawn in.

    cut_text_font.py SOURCE_FONT FACE_INDEX FAMILY OUTPUT SOURCES_LIST

SOURCES_LIST names, one per line, the files whose characters the program
draws (its sources: every sentence it says is written there). OUTPUT gets
the glyphs of SOURCE_FONT for those characters and printable ASCII, with
everything that shapes, hints and spaces them kept as it is, under the
family name FAMILY.

Why: a CJK font is several megabytes with its glyphs in code-point order,
so drawing a few dozen characters touches pages all over it. The cut holds
only what the windows say and stays small, while the source font stays the
fallback for any other character.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def characters_of(sources_list):
    wanted = set(range(0x20, 0x7F))
    with open(sources_list, encoding="utf-8") as names:
        for name in filter(None, (line.strip() for line in names)):
            with open(name, encoding="utf-8") as source:
                wanted.update(ord(c) for c in source.read() if ord(c) >= 0xA0)
    return wanted


def rename(font, family):
    # Style and licence records stay; the names a font is looked up by, and
    # a note that this is a cut, are the cut's own.
    note = "Cut at build time from %s for the TR60 program's texts: only their characters."
    source_family = font["name"].getDebugName(1) or "its source font"
    names = {1: family, 3: family + " Regular", 4: family, 6: family.replace(" ", "") + "-Regular",
             10: note % source_family, 16: family, 17: "Regular"}
    table = font["name"]
    table.names = [r for r in table.names if r.nameID not in names]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    source, face_index, family, output, sources_list = argv[1:]
    # The source's own time stamp, so that the same characters give the same bytes.
    font = TTFont(source, fontNumber=int(face_index), lazy=False, recalcTimestamp=False)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = True
    options.drop_tables += ["FFTM"]
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=characters_of(sources_list))
    cutter.subset(font)
    rename(font, family)
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
