#!/usr/bin/env python3
"""Builds the ROM character sets (code page 437, 8x8 and 8x14) from the
Linux console fonts of Debian's console-data package.

Every code point of code page 437 is mapped to its Unicode character and
looked up through the font's Unicode table, so the result does not depend
on the order the font keeps its glyphs in. A code point takes the glyph of
its own character: a font is passed over for the characters CHOSEN
excludes from it, and for a glyph its table gives another character too.
Beside the sets, cp437_glyphs.txt records where each glyph came from.

usage: make_fonts.py [--survey]    (--survey lists how well each font fits)
"""
import glob
import gzip
import os
import struct
import sys

FONT_DIR = "/usr/share/consolefonts"
OUT_DIR = os.path.dirname(os.path.abspath(__file__))

# The Latin-1 characters that ISO 8859-15 (Latin-9) puts other characters
# in place of, and those characters. A Latin-9 font draws the new ones at
# the old places, and its Unicode table may still give the old character
# there too: its "½" is an "œ".
LATIN9_REPLACED = "¤¦¨´¸¼½¾"
LATIN9_ADDED = "€ŠšŽžŒœŸ"

# The fonts used, by height, in order of preference. The first has the
# classic PC shapes for ASCII, the frames and the blocks; each later one
# only fills the code points the earlier ones lack. A font without a
# Unicode table is read in its DOS code page (the second field). The third
# field is the characters never taken from that font.
CHOSEN = {
    8: [("alt-8x8.psf.gz", "cp866", ""),
        # Its ñ and Ñ have the tilde on the letter, no blank row between.
        ("lat9w-08.psf.gz", None, LATIN9_REPLACED + "ñÑ"),
        ("cp865-8x8.psf.gz", "cp865", ""),
        ("cp850-8x8.psf.gz", "cp850", ""),
        ("lat1-08.psf.gz", None, ""),
        ("gr737-8x8.psf.gz", "cp737", "")],
    14: [("alt-8x14.psf.gz", "cp866", ""),
         ("lat9w-14.psf.gz", None, LATIN9_REPLACED),
         ("cp865-8x14.psf.gz", "cp865", ""),
         ("cp850-8x14.psf.gz", "cp850", ""),
         ("lat1-14.psf.gz", None, ""),
         ("gr737-9x14.psf.gz", "cp737", "")],
}

# Characters a font's Unicode table may give the same glyph as another
# without the glyph being a different character's: they are one character
# under two code points.
SAME_CHARACTER = {"\u00a0": " ", "\u212a": "K", "\u212b": "Å"}


def private_use(char):
    return 0xE000 <= ord(char) <= 0xF8FF


# The symbols the ROM font shows for 01h-1Fh and 7Fh.
LOW_SYMBOLS = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_unicode():
    text = bytes(range(256)).decode("cp437")
    chars = list(LOW_SYMBOLS) + list(text[32:127]) + ["⌂"] + list(text[128:])
    assert len(chars) == 256
    return chars


# Glyphs some fonts name by a close relative instead (code point ->
# alternatives tried after the exact character in every font).
ALTERNATIVES = {
    0xE1: ["β"],
    0xE6: ["μ"],
    0xEE: ["∈"],
    0xED: ["ϕ", "∅"],
}


def code_page_table(code_page):
    """Unicode -> glyph index for a font laid out in a DOS code page."""
    text = bytes(range(256)).decode(code_page)
    chars = list(LOW_SYMBOLS) + list(text[32:127]) + ["⌂"] + list(text[128:])
    return {char: index for index, char in enumerate(chars) if index}


def read_psf(path):
    """Returns (height, bytes per row, glyphs, Unicode table) of a PSF1 or
    PSF2 font; the table lists each glyph's characters (glyph index ->
    characters), empty when the font has none. Sequences (a character with
    combining marks) are left out: a glyph is looked up by one character."""
    data = gzip.open(path).read()
    names = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width_bytes = 1
        offset = 4
        glyphs = [data[offset + i * height: offset + (i + 1) * height] for i in range(count)]
        table = data[offset + count * height:]
        if mode & 6:
            pos = 0
            for index in range(count):
                in_sequence = False
                while pos + 1 < len(table):
                    (u,) = struct.unpack_from("<H", table, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        in_sequence = True
                    elif not in_sequence:
                        names.setdefault(index, []).append(chr(u))
        return height, width_bytes, glyphs, names
    if data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        width_bytes = (width + 7) // 8
        glyphs = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
        table = data[header + count * size:]
        if flags & 1:
            index, pos, in_sequence = 0, 0, False
            while pos < len(table) and index < count:
                b = table[pos]
                if b == 0xFF:
                    index += 1
                    pos += 1
                    in_sequence = False
                    continue
                if b == 0xFE:
                    pos += 1
                    in_sequence = True
                    continue
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if not in_sequence:
                    char = table[pos: pos + length].decode("utf-8", "replace")
                    names.setdefault(index, []).append(char)
                pos += length
        return height, width_bytes, glyphs, names
    raise ValueError(f"{path}: not a PSF font")


class Font:
    """One font of a chain: its glyphs, character -> glyph index (the
    first glyph the table gives it), glyph index -> characters, and the
    characters never taken from it."""

    def __init__(self, path, height, code_page=None, excluded=""):
        font_height, width_bytes, self.glyphs, self.names = read_psf(path)
        if font_height != height or width_bytes != 1:
            raise ValueError(f"{path}: {font_height} rows, not {height}")
        self.name = os.path.basename(path).split(".psf")[0]
        if code_page:
            self.names = {i: [c] for c, i in code_page_table(code_page).items()}
        self.mapping = {}
        for index in sorted(self.names):
            for char in self.names[index]:
                self.mapping.setdefault(char, index)
        self.excluded = set(excluded)

    def others(self, index, char):
        """The other characters the table gives the glyph `index` that
        `char` was found under, but for code points of the same character."""
        return [c for c in self.names.get(index, [])
                if c != char and not private_use(c)
                and SAME_CHARACTER.get(c) != char and SAME_CHARACTER.get(char) != c]

    def lookup(self, char):
        """(glyph index, other characters of that glyph) or None."""
        if char in self.excluded or char not in self.mapping:
            return None
        index = self.mapping[char]
        return index, self.others(index, char)


class Glyph:
    def __init__(self, code, char, bits, font="blank", index=None, under=None, others=()):
        self.code, self.char, self.bits = code, char, bytes(bits)
        self.font, self.index, self.under, self.others = font, index, under, list(others)


def assemble(fonts):
    """The 256 glyphs of code page 437 from a chain of fonts (a Glyph each,
    font None where none has it) and the glyphs a font shared with another
    character (code, font, characters) that were passed over."""
    height = len(fonts[0].glyphs[0])
    result, shared = [], []
    for code, char in enumerate(cp437_unicode()):
        if code == 0:
            result.append(Glyph(code, char, bytes(height)))
            continue
        found = None
        # A no-break space looks like a space; some fonts draw a mark there.
        candidates = [" "] if char == "\u00a0" else [char] + ALTERNATIVES.get(code, [])
        for candidate in candidates:
            for font in fonts:
                hit = font.lookup(candidate)
                if hit is None:
                    continue
                index, others = hit
                if others:
                    # The font's table gives this glyph to another character
                    # too: it may well be that one's (a Latin-9 font's "½").
                    shared.append((code, font.name, others))
                    continue
                found = Glyph(code, char, font.glyphs[index], font.name, index, candidate)
                break
            if found:
                break
        result.append(found or Glyph(code, char, bytes(height), None))
    return result, shared


def latin9_glyphs(fonts):
    """Every glyph the fonts' tables give a character that Latin-9 put in
    place of a Latin-1 one: (font, character, glyph index, bits). A blank
    glyph is left out: it is no character's in particular."""
    found = []
    for font in fonts:
        for index in sorted(font.names):
            for char in font.names[index]:
                if char in LATIN9_ADDED and any(font.glyphs[index]):
                    found.append((font.name, char, index, bytes(font.glyphs[index])))
    return found


def duplicates(glyphs):
    """Code points whose glyph another code point already has (the blanks
    00h, 20h and FFh are meant to look alike)."""
    seen, dupes = {}, []
    for code, glyph in enumerate(glyphs):
        if code in (0x00, 0x20, 0xFF):
            continue
        if glyph in seen:
            dupes.append((seen[glyph], code))
        else:
            seen[glyph] = code
    return dupes


def write_inc(name, glyphs, source):
    lines = [f"// Code page 437, {len(glyphs[0])} rows per glyph, bit 7 leftmost.",
             f"// Generated by fonts/make_fonts.py from {source}.",
             ]
    flat = b"".join(glyphs)
    for i in range(0, len(flat), 16):
        lines.append(", ".join(f"0x{b:02X}" for b in flat[i: i + 16]) + ",")
    with open(os.path.join(OUT_DIR, name), "w") as out:
        out.write("\n".join(lines) + "\n")


MANIFEST_HEAD = """\
# Where each glyph of cp437_8x8.inc and cp437_8x14.inc came from.
# Generated by fonts/make_fonts.py; tests/platform/rom_font_glyphs_test.cpp
# checks it against the sets and platform/video/cp437.cpp.
#
# glyph ROWS CODE CHAR FONT INDEX UNDER BITS
#   CODE the code point (hex), CHAR the Unicode character it stands for,
#   FONT the console font the glyph came from ("blank": none, 00h), INDEX
#   the glyph's number in that font, UNDER the character it was found
#   under, BITS its rows from the top in hex.
# latin9 ROWS FONT CHAR INDEX BITS
#   a glyph that a font of the chain gives a character Latin-9 put in
#   place of a Latin-1 one (none of them is in code page 437).
"""


def unicode_name(char):
    return f"U+{ord(char):04X}"


def write_manifest(name, sets):
    lines = [MANIFEST_HEAD.rstrip("\n")]
    for height, glyphs, latin9 in sets:
        for g in glyphs:
            index = "-" if g.index is None else str(g.index)
            under = "-" if g.under is None else unicode_name(g.under)
            lines.append(f"glyph {height} {g.code:02X} {unicode_name(g.char)} {g.font} "
                         f"{index} {under} {g.bits.hex()}")
        for font, char, index, bits in latin9:
            lines.append(f"latin9 {height} {font} {unicode_name(char)} {index} {bits.hex()}")
    with open(os.path.join(OUT_DIR, name), "w") as out:
        out.write("\n".join(lines) + "\n")


def survey():
    for path in sorted(glob.glob(os.path.join(FONT_DIR, "*.psf*"))):
        for height in (8, 14):
            try:
                glyphs, _ = assemble([Font(path, height)])
            except Exception:
                continue
            missing = sum(1 for g in glyphs if g.font is None)
            a = glyphs[0x41].bits.hex(" ")
            print(f"{os.path.basename(path):28} {height:2} missing={missing:3} A={a}")


EXPECTED_A = {8: "30 78 cc cc fc cc cc 00",
              14: "00 00 10 38 6c c6 c6 fe c6 c6 c6 00 00 00"}


def main():
    if "--survey" in sys.argv:
        survey()
        return
    sets = []
    for height, chosen in CHOSEN.items():
        fonts = [Font(os.path.join(FONT_DIR, name), height, cp, excluded)
                 for name, cp, excluded in chosen]
        glyphs, shared = assemble(fonts)
        missing = [g.code for g in glyphs if g.font is None]
        if missing:
            sys.exit(f"8x{height}: no glyph for " + " ".join(f"{c:02X}" for c in missing))
        if glyphs[0x41].bits.hex(" ") != EXPECTED_A[height]:
            sys.exit(f"8x{height}: 'A' is {glyphs[0x41].bits.hex(' ')}")
        for code, font, others in shared:
            print(f"8x{height}: {code:02X} not from {font}, which gives its glyph to "
                  + " ".join(unicode_name(c) for c in others) + " too", file=sys.stderr)
        bits = [g.bits for g in glyphs]
        for first, second in duplicates(bits):
            print(f"8x{height}: {second:02X} looks like {first:02X}", file=sys.stderr)
        used = [f for f in fonts if any(g.font == f.name for g in glyphs)]
        for font in used:
            codes = [f"{g.code:02X}" for g in glyphs if g.font == font.name]
            print(f"8x{height} from {font.name}: {len(codes)} glyphs", file=sys.stderr)
            if font is not fonts[0]:
                print("   " + " ".join(codes), file=sys.stderr)
        write_inc(f"cp437_8x{height}.inc", bits, ", ".join(f"{f.name}.psf.gz" for f in used))
        sets.append((height, glyphs, latin9_glyphs(used)))
    write_manifest("cp437_glyphs.txt", sets)


if __name__ == "__main__":
    main()
