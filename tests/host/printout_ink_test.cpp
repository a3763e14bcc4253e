// How ink lands on the paper of a printout: the inks of the ribbon as
// filters over each other, the soft round dot of a pin, where it lands,
// and golden pictures of small streams (tests/printout/, compared with a
// tolerance for the soft edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "host/printout.h"
#include "host/printout_dot.h"
#include "host/printout_ink.h"
#include "host/printout_paper.h"
#include "host/printout_ribbon.h"
#include "tests/host/printout_golden.h"
#include "tests/png_read_back.h"
#include "tests/printout_streams.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};
Rgb rgbOf(uint32_t c) { return {int(c >> 16), int(c >> 8 & 0xFF), int(c & 0xFF)}; }

InkDensities struck(std::initializer_list<Ink> strikes) {
  InkDensities dot = 0;
  for (Ink ink : strikes) dot = addInk(dot, ink, 255);
  return dot;
}

TEST(PrintoutInk, RibbonColoursCombineAsFilters) {
  using namespace ribbon;
  struct Case {
    const char* name;
    InkDensities dot;
    bool (*looksRight)(Rgb);
  } cases[] = {
      {"bare paper", 0, [](Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }},
      {"yellow", struck({kYellow}), [](Rgb c) { return c.r > 240 && c.g > 225 && c.b < 50; }},
      {"yellow over magenta is red", struck({kYellow, kMagenta}),
       [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 40; }},
      {"magenta over yellow the same red", struck({kMagenta, kYellow}),
       [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 40; }},
      {"yellow over cyan is green", struck({kYellow, kCyan}),
       [](Rgb c) { return c.g > 130 && c.r < 50 && c.b < 50; }},
      {"magenta over cyan is violet", struck({kMagenta, kCyan}),
       [](Rgb c) { return c.b > 120 && c.r < 50 && c.g < 50; }},
      {"all three colours are near black", struck({kYellow, kMagenta, kCyan}),
       [](Rgb c) { return c.r < 50 && c.g < 40 && c.b < 30; }},
      {"black once is dark grey", struck({kBlack}), [](Rgb c) { return c.r == c.g && c.g == c.b && c.r == 64; }},
      {"black twice is darker", struck({kBlack, kBlack}), [](Rgb c) { return c.r == 16 && c.g == 16; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.looksRight(rgbOf(inkColour(c.dot)))) << std::hex << inkColour(c.dot);
  }
  // The mixed colours of the colour command are its two bands struck.
  EXPECT_EQ(inkColour(struck({*colourOf(5)})), inkColour(struck({kYellow, kMagenta})));
  EXPECT_EQ(inkColour(struck({*colourOf('6')})), inkColour(struck({kYellow, kCyan})));
  EXPECT_EQ(inkColour(struck({*colourOf(3)})), inkColour(struck({kMagenta, kCyan})));
}

TEST(PrintoutInk, MoreInkNeverLightensAndStopsAtFourLayers) {
  InkDensities dot = 0;
  int last = 256;
  for (int strike = 0; strike < 8; ++strike) {
    dot = addInk(dot, ribbon::kBlack, 255);
    int grey = rgbOf(inkColour(dot)).r;
    EXPECT_LE(grey, last) << strike;
    last = grey;
  }
  EXPECT_EQ(dot, 0xFFu) << "black saturates without running into cyan";
  EXPECT_EQ(addInk(0, ribbon::kYellow, 128), InkDensities(kInkLayer / 2) << 24) << "half covered, half a layer";
  EXPECT_EQ(addInk(0xFF000000u, ribbon::kYellow, 255), 0xFF000000u);
}

TEST(PrintoutInk, ASheetOfDensitiesBecomesItsColours) {
  std::vector<uint32_t> dots{0, struck({ribbon::kYellow}), struck({ribbon::kYellow}), 0, struck({ribbon::kBlack})};
  std::vector<uint32_t> expected;
  for (uint32_t d : dots) expected.push_back(inkColour(d));
  inkToColours(dots);
  EXPECT_EQ(dots, expected);
}

// The ink a mask holds, in whole layers, and its centre.
struct Weighed {
  double layers = 0, x = 0, y = 0;
};
Weighed weigh(const Coverage& mask) {
  Weighed w;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      double c = mask.at(x, y) / 255.0;
      w.layers += c;
      w.x += c * (x + 0.5);
      w.y += c * (y + 0.5);
    }
  }
  w.x /= w.layers;
  w.y /= w.layers;
  return w;
}

TEST(PrintoutDot, ADotIsRoundOfItsSizeAndCentredWhereItsPhaseSays) {
  struct Case {
    int dpi;
    double mm;
  } cases[] = {{90, 0.2}, {180, 0.2}, {360, 0.2}, {720, 0.2}, {180, 0.34}, {720, 0.34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mm << " mm at " << c.dpi << " dpi");
    DotStamps dots(c.dpi, c.mm);
    const double radius = c.mm / 2 / 25.4 * c.dpi;
    for (int py = 0; py < DotStamps::kPhases; py += 3) {
      for (int px = 0; px < DotStamps::kPhases; px += 2) {
        const Coverage& mask = dots.at(px, py);
        Weighed w = weigh(mask);
        // The soft edge gives and takes as much as it fades.
        EXPECT_NEAR(w.layers, M_PI * radius * radius, 0.06 * M_PI * radius * radius + 0.05);
        // Weighed by the centres of whole paper dots, a dot smaller than
        // two of them seems a little off its true centre.
        const double near = radius < 1 ? 0.2 : 0.03;
        EXPECT_NEAR(w.x, dots.reach() + double(px) / DotStamps::kPhases, near);
        EXPECT_NEAR(w.y, dots.reach() + double(py) / DotStamps::kPhases, near);
      }
    }
    // Round: centred on a paper dot, as wide as high, alike on either
    // side, and its corners all but bare.
    const Coverage& centred = dots.at(4, 4);
    const int r = dots.reach();
    EXPECT_EQ(centred.at(r, 0), centred.at(0, r));
    EXPECT_EQ(centred.at(r, 0), centred.at(r, 2 * r));
    EXPECT_EQ(centred.at(0, r), centred.at(2 * r, r));
    EXPECT_TRUE(centred.at(0, 0) == 0 || centred.at(0, 0) * 4 < centred.at(r, 0)) << int(centred.at(0, 0));
    if (radius > 1) {
      EXPECT_EQ(centred.at(r, r), 255) << "a whole layer at the centre of a dot wider than two paper dots";
    }
  }
}

// A sheet of letter paper at `dpi` with what the test strikes on it.
class InkedSheet {
 public:
  explicit InkedSheet(int dpi) : paper_(*paperFormat("letter"), dpi, 2, [this](pc::DisplayImage&& s) { sheets_.push_back(s); }) {}
  Paper& paper() { return paper_; }
  const pc::DisplayImage& finish() {
    paper_.finish();
    return sheets_.front();
  }

 private:
  std::vector<pc::DisplayImage> sheets_;
  Paper paper_;
};

TEST(PrintoutDot, DotsAlongALineKeepTheirPlacesWithoutDrift) {
  // 24-pin dots 1/120 inch apart over seven inches: a column of 6 head
  // columns is 1.5 paper dots at 180 dpi, 0.75 at 90.
  for (int dpi : {90, 180, 360}) {
    SCOPED_TRACE(dpi);
    InkedSheet sheet(dpi);
    DotStamps dot(dpi, 0.2);
    const int count = 840, pitch = 6, gap = 40;  // every 40th dot, so that they stand apart
    for (int k = 0; k < count; k += gap) sheet.paper().strike(int64_t(k) * pitch, 540, dot, ribbon::kBlack);
    const pc::DisplayImage& image = sheet.finish();
    const double margin = 180.0 / 720;  // letter's column 0, in inches
    for (int k = 0; k < count; k += gap) {
      const double expected = (margin + k * pitch / 720.0) * dpi;
      double sum = 0, sumX = 0;
      for (int y = dpi / 2 - 4; y < dpi / 2 + 4; ++y) {
        for (int x = int(expected) - 4; x <= int(expected) + 4; ++x) {
          double ink = 255 - (image.rgb[size_t(y) * size_t(image.width) + size_t(x)] & 0xFF);
          sum += ink;
          sumX += ink * (x + 0.5);
        }
      }
      ASSERT_GT(sum, 0) << k;
      EXPECT_NEAR(sumX / sum, expected, 0.3) << "dot " << k;
    }
  }
}

TEST(PrintoutDot, AMaskInksTheDotsItCoversAndIsCutAtTheEdges) {
  InkedSheet sheet(180);
  Coverage mask{3, 2, {255, 128, 0, 0, 255, 255}};
  sheet.paper().inkThrough(0, 0, mask, ribbon::kBlack);                 // at column 0: dot 45
  sheet.paper().inkThrough(-180 * 4 + 1, 60, mask, ribbon::kBlack);    // past the left edge
  sheet.paper().inkThrough(8 * 720 + 180 - 4, 120, mask, ribbon::kBlack);  // past the right edge
  sheet.paper().inkThrough(0, 11 * 1080 - 6, mask, ribbon::kBlack);    // into the foot of the sheet
  const pc::DisplayImage& image = sheet.finish();
  auto at = [&](int x, int y) { return image.rgb[size_t(y) * size_t(image.width) + size_t(x)]; };
  EXPECT_EQ(at(45, 0), inkColour(struck({ribbon::kBlack})));
  EXPECT_EQ(at(46, 0), inkColour(addInk(0, ribbon::kBlack, 128)));
  EXPECT_EQ(at(47, 0), 0xFFFFFFu);
  EXPECT_EQ(at(46, 1), at(45, 0));
  EXPECT_EQ(at(image.width - 1, 20), at(45, 0)) << "the part on the paper is kept";
  EXPECT_EQ(at(45, image.height - 1), at(45, 0));
}

// The picture of a golden stream: its pages cut to the stream's region.
pc::DisplayImage goldenPicture(const pc::test::PrintoutStream& stream) {
  PrintoutOptions options;
  options.pins = stream.pins;
  options.dpi = stream.dpi;
  pc::DisplayImage pages = drawPrintout(stream.bytes, options);
  pc::DisplayImage cut{stream.width, stream.height, {}};
  for (int y = stream.top; y < stream.top + stream.height; ++y) {
    const uint32_t* row = pages.rgb.data() + size_t(y) * size_t(pages.width) + size_t(stream.left);
    cut.rgb.insert(cut.rgb.end(), row, row + stream.width);
  }
  return cut;
}

constexpr test::GoldenTolerance kInkTolerance{10, 0.002};

TEST(PrintoutGoldens, SmallStreamsLookAsTheirGoldenPictures) {
  for (const pc::test::PrintoutStream& stream : pc::test::goldenStreams()) {
    SCOPED_TRACE(stream.name);
    test::expectLikeGolden(goldenPicture(stream), stream.name, kInkTolerance);
  }
}

}  // namespace
}  // namespace host
