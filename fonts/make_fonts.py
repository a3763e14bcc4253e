#!/usr/bin/env python3
"""Builds the ROM character sets (code page 437, 8x8 and 8x14) from the
Linux console fonts of Debian's console-data package.

Every code point of code page 437 is mapped to its Unicode character and
looked up through the font's Unicode table, so the result does not depend
on the order the font keeps its glyphs in.

usage: make_fonts.py [--survey]    (--survey lists how well each font fits)
"""
import glob
import gzip
import os
import struct
import sys

FONT_DIR = "/usr/share/consolefonts"
OUT_DIR = os.path.dirname(os.path.abspath(__file__))

# The fonts used, by height, in order of preference. The first has the
# classic PC shapes for ASCII, the frames and the blocks; each later one
# only fills the code points the earlier ones lack. A font without a
# Unicode table is read in its DOS code page (the second field).
CHOSEN = {
    8: [("alt-8x8.psf.gz", "cp866"), ("lat9w-08.psf.gz", None),
        ("lat1-08.psf.gz", None), ("cp865-8x8.psf.gz", "cp865"),
        ("cp850-8x8.psf.gz", "cp850"), ("gr737-8x8.psf.gz", "cp737")],
    14: [("alt-8x14.psf.gz", "cp866"), ("lat9w-14.psf.gz", None),
         ("lat1-14.psf.gz", None), ("cp865-8x14.psf.gz", "cp865"),
         ("cp850-8x14.psf.gz", "cp850"), ("gr737-9x14.psf.gz", "cp737")],
}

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
    """Returns (height, glyphs, unicode -> glyph index) of a PSF1/PSF2 font."""
    data = gzip.open(path).read()
    mapping = {}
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
                while pos + 1 < len(table):
                    (u,) = struct.unpack_from("<H", table, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        continue
                    mapping.setdefault(chr(u), index)
        return height, width_bytes, glyphs, mapping
    if data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        width_bytes = (width + 7) // 8
        glyphs = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
        table = data[header + count * size:]
        if flags & 1:
            index, pos = 0, 0
            while pos < len(table) and index < count:
                b = table[pos]
                if b == 0xFF:
                    index += 1
                    pos += 1
                    continue
                if b == 0xFE:
                    pos += 1
                    continue
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                mapping.setdefault(table[pos: pos + length].decode("utf-8", "replace"), index)
                pos += length
        return height, width_bytes, glyphs, mapping
    raise ValueError(f"{path}: not a PSF font")


def load_font(path, height, code_page=None):
    font_height, width_bytes, glyphs, mapping = read_psf(path)
    if font_height != height or width_bytes != 1:
        raise ValueError(f"{path}: {font_height} rows, not {height}")
    if code_page:
        mapping = code_page_table(code_page)
    return glyphs, mapping


def assemble(fonts, height):
    """The 256 glyphs of code page 437 from a chain of fonts, which font
    gave each, and the code points none has."""
    loaded = [(os.path.basename(p), *load_font(p, height, cp)) for p, cp in fonts]
    result, origin, missing = [], [], []
    for code, char in enumerate(cp437_unicode()):
        if code == 0:
            result.append(bytes(height))
            origin.append("blank")
            continue
        found = None
        # A no-break space looks like a space; some fonts draw a mark there.
        candidates = [" "] if char == "\u00a0" else [char] + ALTERNATIVES.get(code, [])
        for candidate in candidates:
            for name, glyphs, mapping in loaded:
                if candidate in mapping:
                    found = (name, glyphs[mapping[candidate]])
                    break
            if found:
                break
        if found is None:
            missing.append(code)
            result.append(bytes(height))
            origin.append("missing")
        else:
            origin.append(found[0])
            result.append(bytes(found[1]))
    return result, origin, missing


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


def survey():
    for path in sorted(glob.glob(os.path.join(FONT_DIR, "*.psf*"))):
        for height in (8, 14):
            try:
                glyphs, _, missing = assemble([(path, None)], height)
            except Exception:
                continue
            a = glyphs[0x41].hex(" ")
            print(f"{os.path.basename(path):28} {height:2} missing={len(missing):3} A={a}")


EXPECTED_A = {8: "30 78 cc cc fc cc cc 00",
              14: "00 00 10 38 6c c6 c6 fe c6 c6 c6 00 00 00"}


def main():
    if "--survey" in sys.argv:
        survey()
        return
    for height, fonts in CHOSEN.items():
        chain = [(os.path.join(FONT_DIR, name), cp) for name, cp in fonts]
        glyphs, origin, missing = assemble(chain, height)
        if missing:
            sys.exit(f"8x{height}: no glyph for " + " ".join(f"{c:02X}" for c in missing))
        if glyphs[0x41].hex(" ") != EXPECTED_A[height]:
            sys.exit(f"8x{height}: 'A' is {glyphs[0x41].hex(' ')}")
        for first, second in duplicates(glyphs):
            print(f"8x{height}: {second:02X} looks like {first:02X}", file=sys.stderr)
        used = sorted(set(origin) - {"blank"}, key=[f for f, _ in fonts].index)
        for name in used:
            codes = [f"{c:02X}" for c, o in enumerate(origin) if o == name]
            print(f"8x{height} from {name}: {len(codes)} glyphs", file=sys.stderr)
            if name != fonts[0][0]:
                print("   " + " ".join(codes), file=sys.stderr)
        write_inc(f"cp437_8x{height}.inc", glyphs, ", ".join(used))


if __name__ == "__main__":
    main()
