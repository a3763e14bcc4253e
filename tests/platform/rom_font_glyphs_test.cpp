// The ROM character sets against fonts/cp437_glyphs.txt, the record
// fonts/make_fonts.py keeps of where each glyph came from: every code point
// shows its own character, found in its source font under that character.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video/cp437.h"
#include "platform/video/rom_fonts.h"

namespace pc {
namespace {

using Bits = std::vector<uint8_t>;

struct GlyphLine {
  int code = 0;
  char32_t character = 0;
  std::string font;
  std::optional<char32_t> under;  // none for the blank 00h
  Bits bits;
};

// A glyph a source font gives a character that ISO 8859-15 put in place of
// a Latin-1 one (the euro sign, S and Z with caron, the ligatures OE/oe,
// Y with diaeresis).
struct Latin9Line {
  std::string font;
  char32_t character = 0;
  Bits bits;
};

struct Manifest {
  std::map<int, std::vector<GlyphLine>> glyphs;  // by rows per glyph
  std::map<int, std::vector<Latin9Line>> latin9;
};

char32_t parseCodePoint(const std::string& field) {
  EXPECT_EQ(field.rfind("U+", 0), 0u) << field;
  return static_cast<char32_t>(std::stoul(field.substr(2), nullptr, 16));
}

Bits parseBits(const std::string& hex) {
  Bits bits;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bits.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bits;
}

const Manifest& manifest() {
  static const Manifest parsed = [] {
    Manifest m;
    std::ifstream in(DUMPO_TEST_DATA "/../fonts/cp437_glyphs.txt");
    EXPECT_TRUE(in) << "fonts/cp437_glyphs.txt cannot be read";
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string kind;
      int rows = 0;
      fields >> kind >> rows;
      if (kind == "glyph") {
        std::string code, character, font, index, under, bits;
        fields >> code >> character >> font >> index >> under >> bits;
        GlyphLine g;
        g.code = std::stoi(code, nullptr, 16);
        g.character = parseCodePoint(character);
        g.font = font;
        if (under != "-") g.under = parseCodePoint(under);
        g.bits = parseBits(bits);
        m.glyphs[rows].push_back(g);
      } else if (kind == "latin9") {
        std::string font, character, index, bits;
        fields >> font >> character >> index >> bits;
        m.latin9[rows].push_back({font, parseCodePoint(character), parseBits(bits)});
      } else {
        ADD_FAILURE() << "unknown line: " << line;
      }
    }
    return m;
  }();
  return parsed;
}

std::string hex(const Bits& bits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bits) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string utf8(char32_t ch) {
  std::string out;
  appendUtf8(out, ch);
  return out;
}

Bits romGlyph(int rows, int code) {
  const uint8_t* set = rows == 8 ? kRomFont8x8.data() : kRomFont8x14.data();
  const uint8_t* first = set + code * rows;
  return Bits(first, first + rows);
}

const int kHeights[] = {8, 14};

TEST(RomFontGlyphs, TheRecordDescribesBothSetsAsCompiled) {
  for (int rows : kHeights) {
    SCOPED_TRACE(rows);
    const auto& glyphs = manifest().glyphs.at(rows);
    ASSERT_EQ(glyphs.size(), 256u);
    for (int code = 0; code < 256; ++code) {
      const GlyphLine& g = glyphs[size_t(code)];
      EXPECT_EQ(g.code, code);
      EXPECT_EQ(hex(g.bits), hex(romGlyph(rows, code))) << "code " << std::hex << code;
    }
  }
}

TEST(RomFontGlyphs, EveryCodeStandsForTheCharacterOfTheCodePageTable) {
  for (int rows : kHeights) {
    SCOPED_TRACE(rows);
    for (const GlyphLine& g : manifest().glyphs.at(rows)) {
      if (g.code == 0) {
        // 00h is no character; the table shows it as a blank.
        EXPECT_EQ(g.character, U'\0');
        EXPECT_EQ(g.font, "blank");
        EXPECT_EQ(g.bits, Bits(size_t(rows), 0));
        EXPECT_EQ(std::string(cp437ToUtf8(0)), " ");
        continue;
      }
      EXPECT_EQ(utf8(g.character), cp437ToUtf8(uint8_t(g.code))) << "code " << std::hex << g.code;
    }
  }
}

TEST(RomFontGlyphs, EveryGlyphWasFoundUnderItsOwnCharacterOrADocumentedRelative) {
  // The only characters a glyph may be found under besides its own: the
  // space for the no-break space, and close relatives some fonts name the
  // Greek letters by (fonts/README.md).
  const std::map<int, std::set<char32_t>> alternatives = {
      {0xE1, {U'β'}}, {0xE6, {U'μ'}}, {0xED, {U'ϕ', U'∅'}}, {0xEE, {U'∈'}}, {0xFF, {U' '}},
  };
  for (int rows : kHeights) {
    SCOPED_TRACE(rows);
    for (const GlyphLine& g : manifest().glyphs.at(rows)) {
      SCOPED_TRACE(testing::Message() << "code " << std::hex << g.code);
      if (g.code == 0) {
        EXPECT_FALSE(g.under.has_value());
        continue;
      }
      EXPECT_NE(g.font, "blank");
      ASSERT_TRUE(g.under.has_value());
      if (*g.under == g.character) continue;
      auto allowed = alternatives.find(g.code);
      EXPECT_TRUE(allowed != alternatives.end() && allowed->second.count(*g.under))
          << "found under U+" << std::hex << uint32_t(*g.under) << " instead of U+" << uint32_t(g.character);
    }
  }
}

TEST(RomFontGlyphs, NoGlyphIsOneLatin9PutInPlaceOfALatin1Character) {
  const std::u32string replaced = U"¤¦¨´¸¼½¾";  // by € Š š Ž ž Œ œ Ÿ
  for (int rows : kHeights) {
    SCOPED_TRACE(rows);
    const auto& latin9 = manifest().latin9.at(rows);
    // The Latin-9 font of each chain keeps its œ and Œ where Latin-1 has
    // ½ and ¼ (and lists them as ½ and ¼ too): the check below sees them.
    std::set<std::string> latin9Fonts;
    std::set<char32_t> seen;
    for (const Latin9Line& l : latin9) {
      seen.insert(l.character);
      if (l.character == U'€') latin9Fonts.insert(l.font);
    }
    EXPECT_TRUE(seen.count(U'œ') && seen.count(U'Œ'));
    EXPECT_FALSE(latin9Fonts.empty());

    for (const GlyphLine& g : manifest().glyphs.at(rows)) {
      SCOPED_TRACE(testing::Message() << "code " << std::hex << g.code);
      for (const Latin9Line& l : latin9) {
        EXPECT_NE(hex(g.bits), hex(l.bits))
            << "the glyph of U+" << std::hex << uint32_t(l.character) << " in " << l.font;
      }
      if (replaced.find(g.character) != std::u32string::npos) {
        EXPECT_EQ(latin9Fonts.count(g.font), 0u) << "taken from the Latin-9 font " << g.font;
      }
    }
  }
}

TEST(RomFontGlyphs, TheTildeOfEnyeStandsClearOfTheLetter) {
  struct Case {
    int rows;
    int code;
    int letterRows;  // at least
  };
  const Case cases[] = {{8, 0xA4, 4}, {8, 0xA5, 4}, {14, 0xA4, 5}, {14, 0xA5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "8x" << c.rows << " code " << std::hex << c.code);
    // Runs of rows with dots, from the top: the tilde, then the letter.
    std::vector<std::pair<int, int>> runs;  // first row, count
    const Bits glyph = romGlyph(c.rows, c.code);
    for (int r = 0; r < c.rows; ++r) {
      if (glyph[size_t(r)] == 0) continue;
      if (!runs.empty() && runs.back().first + runs.back().second == r) {
        ++runs.back().second;
      } else {
        runs.push_back({r, 1});
      }
    }
    EXPECT_EQ(runs.size(), 2u) << "a blank row between tilde and letter, no other gap: " << hex(glyph);
    if (runs.size() != 2) continue;
    EXPECT_LE(runs[0].second, 2) << "the tilde";
    EXPECT_GE(runs[1].second, c.letterRows) << "the letter";
  }
}

}  // namespace
}  // namespace pc
