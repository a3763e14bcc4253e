// The printer's typefaces: draft dots and letter-quality fonts as ESC x and
// ESC k choose them, pitch, spacing and styles, the character tables, and
// golden pictures of text in each typeface (tests/printout/text_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "host/printout.h"
#include "host/printout_draft_font.h"
#include "host/printout_lq_font.h"
#include "host/printout_typeface.h"
#include "tests/host/printout_golden.h"
#include "tests/png_read_back.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Letter paper at 180 dpi: column 0 of the head is 45 dots in.
constexpr int kMargin = 45;

std::string esc(const std::string& s) { return "\x1b" + s; }
const std::string kDraft = esc("x"s + '\0');
const std::string kLetterQuality = esc("x\x01");
std::string typeface(int n) { return kLetterQuality + esc("k"s + char(n)); }

pc::DisplayImage print(const std::string& bytes, int pins = 24, const std::string& paper = "letter") {
  PrintoutOptions options;
  options.pins = pins;
  options.paper = paper;
  return drawPrintout(bytes, options);
}

int darkness(uint32_t c) { return 255 - std::min({int(c >> 16), int(c >> 8 & 0xFF), int(c & 0xFF)}); }

// All the ink of a picture, summed over its dots.
long totalInk(const pc::DisplayImage& image) {
  long sum = 0;
  for (uint32_t c : image.rgb) sum += darkness(c);
  return sum;
}

int differingDots(const pc::DisplayImage& a, const pc::DisplayImage& b) {
  int n = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) n += std::abs(darkness(a.rgb[i]) - darkness(b.rgb[i])) > 64;
  return n;
}

// The rightmost and leftmost dots with more than a third of a layer,
// counted from the head's column 0; -1 when there is none.
struct Extent {
  int left = 1 << 30, right = -1;
};
Extent inkedExtent(const pc::DisplayImage& image) {
  Extent e;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (darkness(image.rgb[size_t(y) * size_t(image.width) + size_t(x)]) < 96) continue;
      e.left = std::min(e.left, x - kMargin);
      e.right = std::max(e.right, x - kMargin);
    }
  }
  return e;
}

const std::string kSample = "Hamburgefonts Qu 0123";

TEST(PrintoutTypeface, EachTypefaceOfEscKLooksItsOwn) {
  struct Face {
    const char* name;
    std::string setup;
  } faces[] = {
      {"draft", kDraft},         {"Roman", typeface(0)},    {"Sans Serif", typeface(1)}, {"Courier", typeface(2)},
      {"Prestige", typeface(3)}, {"Script", typeface(4)},   {"OCR-B", typeface(5)},
  };
  std::vector<pc::DisplayImage> pictures;
  for (const Face& f : faces) pictures.push_back(print(f.setup + kSample));
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_GT(totalInk(pictures[i]), 0) << faces[i].name;
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_GT(differingDots(pictures[i], pictures[j]), 300) << faces[i].name << " looks like " << faces[j].name;
    }
  }
  EXPECT_EQ(print(kLetterQuality + kSample).rgb, pictures[1].rgb) << "letter quality starts in Roman";
  EXPECT_EQ(print(typeface(1) + esc("k\x09") + kSample).rgb, pictures[2].rgb)
      << "a typeface the printer lacks keeps the one in force";
  EXPECT_EQ(print(typeface(1) + esc("@") + kSample).rgb, pictures[0].rgb) << "reset is draft again";
  // Script's tall letters reach above the top pin: on the sheet's first
  // line only that part is lost.
  const long lowered = totalInk(print(esc("J\x1e") + typeface(4) + "lhkl"));
  EXPECT_GT(totalInk(print(typeface(4) + "lhkl")), lowered * 3 / 4);
}

TEST(PrintoutTypeface, EveryPitchKeepsItsCellInEachQuality) {
  struct Pitch {
    const char* name;
    std::string setup;
    double cell;  // paper dots per character
  } pitches[] = {
      {"10", esc("P"), 18},       {"12", esc("M"), 15},          {"15", esc("g"), 12},
      {"17", esc("P") + "\x0f", 10.5}, {"20", esc("M") + "\x0f", 9}, {"10 double width", esc("W1"), 36},
  };
  for (const std::string& quality : {kDraft, typeface(0), typeface(1)}) {
    for (const Pitch& p : pitches) {
      SCOPED_TRACE(p.name + (" cpi in " + std::to_string(quality.size())) + "-byte quality setup");
      Extent e = inkedExtent(print(quality + p.setup + std::string(10, 'H')));
      EXPECT_GE(e.left, 0);
      EXPECT_LT(e.left, p.cell / 2);
      EXPECT_GT(e.right, 9 * p.cell);
      EXPECT_LT(e.right, 10 * p.cell);
    }
  }
}

TEST(PrintoutTypeface, ProportionalSpacingFollowsTheLetters) {
  for (const std::string& quality : {kDraft, typeface(0)}) {
    SCOPED_TRACE(quality.size());
    const int fixedI = inkedExtent(print(quality + std::string(10, 'i') + "H")).right;
    const int propI = inkedExtent(print(quality + esc("p1") + std::string(10, 'i') + "H")).right;
    EXPECT_LT(propI, fixedI * 3 / 4) << "narrow letters close up";
    EXPECT_EQ(inkedExtent(print(quality + esc("p1") + esc("p0") + "iiiiH")).right,
              inkedExtent(print(quality + "iiiiH")).right);
    const int masterI = inkedExtent(print(quality + esc("!\x02") + std::string(10, 'i') + "H")).right;
    EXPECT_EQ(masterI, propI) << "master select bit 1 is proportional";
  }
  // Roman's W is wider than a cell of 10 cpi: proportional gives it room.
  EXPECT_GT(inkedExtent(print(typeface(0) + esc("p1") + "WWWWW")).right,
            inkedExtent(print(typeface(0) + "WWWWW")).right);
}

TEST(PrintoutTypeface, StylesStrikeAgainWidenAndSpace) {
  for (const std::string& quality : {kDraft, typeface(0)}) {
    SCOPED_TRACE(quality.size());
    const std::string text = "Maus";
    const pc::DisplayImage plain = print(quality + text);
    EXPECT_GT(totalInk(print(quality + esc("E") + text)), totalInk(plain) * 5 / 4) << "emphasised";
    EXPECT_GT(totalInk(print(quality + esc("G") + text)), totalInk(plain) * 5 / 4) << "double strike";
    EXPECT_EQ(print(quality + esc("G") + esc("H") + text).rgb, plain.rgb);
    EXPECT_EQ(print(quality + esc("!\x10") + text).rgb, print(quality + esc("G") + text).rgb);

    const int right = inkedExtent(plain).right;
    EXPECT_GT(inkedExtent(print(quality + "\x0e" + text)).right, right * 3 / 2) << "SO widens the line";
    EXPECT_GT(inkedExtent(print(quality + esc("\x0e") + text)).right, right * 3 / 2) << "and so does ESC SO";
    EXPECT_EQ(print(quality + "\x0e\x14" + text).rgb, plain.rgb) << "DC4 ends it";
    EXPECT_EQ(print(quality + "\x0e\n\r" + text).rgb, print(quality + "\n\r" + text).rgb)
        << "a line feed ends it";
    EXPECT_EQ(print(quality + esc("\x0f") + text).rgb, print(quality + "\x0f" + text).rgb) << "ESC SI is SI";
    EXPECT_GT(inkedExtent(print(quality + esc(" \x0a") + text)).right, right + 20) << "ESC SP spaces the letters";
  }
}

TEST(PrintoutCharacterTable, BytesPrintTheGlyphsOfTheTableInForce) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string sameAs;
  } cases[] = {
      {"80h-FFh are the IBM table at power-on", "\x84\xb1", esc("t1") + "\x84\xb1"},
      {"the italics table slants 20h-7Eh from A0h", esc("t"s + '\0') + "\xc1\xe2", esc("4") + "Ab"},
      {"80h-9Fh are control codes in the italics table", esc("t"s + '\0') + "A\x84\x9f" "B", "AB"},
      {"ESC 7 makes 80h-9Fh control codes", esc("7") + "A\x84" "B", "AB"},
      {"ESC 6 prints them again", esc("7") + esc("6") + "\x84", "\x84"},
      {"German: [ is Ä, ~ is ß", esc("R\x02") + "[\\]{|}~", "\x8e\x99\x9a\x84\x94\x81\xe1"},
      {"French: { is é", esc("R\x01") + "{", "\x82"},
      {"a set the printer lacks keeps the one in force", esc("R\x02") + esc("R\x63") + "[", "\x8e"},
      {"USA again", esc("R\x02") + esc("R"s + '\0') + "[", "["},
      {"other control codes print nothing and stay put", "A\x01\x02\x03\x05\x06\x10" "B", "AB"},
      {"the national letters in letter quality", typeface(0) + esc("R\x02") + "{|}", typeface(0) + "\x84\x94\x81"},
      {"frames in letter quality are the draft frames", typeface(0) + "\xc9\xcd\xbb\xb1", "\xc9\xcd\xbb\xb1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pc::DisplayImage picture = print(c.bytes);
    EXPECT_EQ(picture.rgb, print(c.sameAs).rgb);
  }
  EXPECT_EQ(totalInk(print(esc("7") + "\x80\x9f")), 0);
  EXPECT_GT(differingDots(print(esc("R\x02") + "@"), print("@")), 20) << "the German @ is a paragraph sign";
}

TEST(PrintoutDraftFont, LettersAreDesignsAndGraphicsTheRomCells) {
  const std::string national = "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f\x90\x91\x92\x93"
                               "\x94\x95\x96\x97\x98\x99\x9a\xa0\xa1\xa2\xa3\xa4\xa5\xe1";
  std::string designed;
  for (int c = 0x20; c < 0x7f; ++c) designed += char(c);
  designed += national;
  for (int pins : {24, 9}) {
    for (char ch : designed) {
      const uint8_t code = uint8_t(ch);
      SCOPED_TRACE(std::to_string(pins) + " pins, character " + std::to_string(code));
      const DotGlyph g = draftGlyph(code, pins);
      EXPECT_EQ(g.places, 12);
      EXPECT_EQ(g.used == 0, code == 0x20) << "only the blank is blank";
      EXPECT_LE(g.used, 10) << "two places stay free between characters";
      for (uint32_t column : g.columns) {
        EXPECT_LT(column, pins == 24 ? 1u << 22 : 1u << 9) << "within nine rows of 1/72 inch";
      }
    }
    EXPECT_NE(draftGlyph(0x84, pins).columns, draftGlyph('a', pins).columns) << "ä has its dots";
    EXPECT_NE(draftGlyph(0x8e, pins).columns, draftGlyph('A', pins).columns);
    // A horizontal frame line runs from one edge of the cell to the other.
    const DotGlyph line = draftGlyph(0xc4, pins);
    EXPECT_EQ(line.places, 16);
    EXPECT_NE(line.columns[0], 0u);
    EXPECT_NE(line.columns[14], 0u);
  }
}

TEST(PrintoutLetterQuality, AMissingFontOrGlyphIsNoGlyph) {
  LetterQualityFonts fonts(180);
  const Typeface missing{9, "none", {"/nonexistent/font.otf", nullptr}, {nullptr, nullptr}, true, 10};
  EXPECT_EQ(fonts.glyph(missing, false, U'A', 1), nullptr);
  EXPECT_EQ(fonts.glyph(missing, true, U'A', 1), nullptr);
  const Typeface& roman = *typefaceOf(0);
  EXPECT_EQ(fonts.glyph(roman, false, U'\u4e00', 1), nullptr) << "Roman has no Chinese";
  const LetterGlyph* a = fonts.glyph(roman, false, U'A', 1);
  ASSERT_NE(a, nullptr) << "fonts-urw-base35 is installed by scripts/install-deps.sh";
  EXPECT_EQ(fonts.glyph(roman, false, U'A', 1), a) << "drawn once";
  const LetterGlyph* narrow = fonts.glyph(roman, false, U'A', 0.5);
  ASSERT_NE(narrow, nullptr);
  EXPECT_LT(narrow->mask.width, a->mask.width * 2 / 3 + 2);
  EXPECT_NEAR(narrow->advance, a->advance / 2, 0.001);
}

// Golden pictures: a few lines of text in each typeface at 180 dpi, cut to
// where the text is. The fonts' soft edges may round a little differently
// from one FreeType to the next; a letter moved or another face is far more.
struct TextGolden {
  const char* name;
  int pins;
  std::string bytes;
  int width, height;  // from the head's column 0 and the top of the page
};

std::string lines(const std::vector<std::string>& setups, const std::string& text) {
  std::string s;
  for (const std::string& setup : setups) s += setup + text + esc("@") + "\r\n";
  return s;
}

std::vector<TextGolden> textGoldens() {
  const std::string german = "Gr\x81\xe1" "e aus K\x94ln: \x8e\x99\x9a \x84\x94\x81 \xc9\xcd\xbb\xb1\xdb";
  return {
      {"text_draft_roman_sans", 24, lines({kDraft, typeface(0), typeface(1)}, german), 520, 90},
      {"text_letter_faces", 24, lines({typeface(2), typeface(3), typeface(4), typeface(5)}, "Courier Prestige Script OCR-B"),
       520, 120},
      {"text_styles", 24,
       lines({esc("E"), esc("4"), esc("-1"), esc("W1"), esc("g"), esc("M\x0f"), typeface(0) + esc("p1") + esc("E"),
              typeface(1) + esc("4") + esc("-1")},
             "Styles: Drucker"),
       520, 240},
      {"text_nine_pin", 9, lines({kDraft, esc("4"), typeface(0), typeface(1) + esc("4")}, german), 520, 120},
  };
}

constexpr test::GoldenTolerance kTextTolerance{24, 0.004};

pc::DisplayImage cut(const pc::DisplayImage& page, int width, int height) {
  pc::DisplayImage region{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = page.rgb.data() + size_t(y) * size_t(page.width) + kMargin;
    region.rgb.insert(region.rgb.end(), row, row + width);
  }
  return region;
}

TEST(PrintoutTypefaceGoldens, TextLooksAsItsGoldenPicture) {
  for (const TextGolden& g : textGoldens()) {
    SCOPED_TRACE(g.name);
    test::expectLikeGolden(cut(print(g.bytes, g.pins), g.width, g.height), g.name, kTextTolerance);
  }
}

}  // namespace
}  // namespace host
