// The browser page's pictures, natively: PNGs written without libpng (read
// back here with libpng), the names a given file is kept under, the
// fitting to a screen (nearest neighbour, as the window scales), and the
// book SHOW and load-image look dots up in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "host/live/live_scale.h"
#include "host/png_reader.h"
#include "host/sample_files.h"
#include "host/web/given_names.h"
#include "host/web/page_files.h"
#include "host/web/picture_book.h"
#include "host/web/plain_png.h"
#include "platform/programs/show_program.h"

namespace host::web {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("dumpo-web-pictures-" + std::to_string(::getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// `colours` colours in stripes of `run` dots, so rows hold runs and
// differ from the row above.
pc::DisplayImage striped(int width, int height, uint32_t colours, int run) {
  pc::DisplayImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.rgb.push_back((uint32_t((x / run + y / 3) % int(colours)) * 0x000103u));
  }
  return image;
}

#ifdef DUMPO_HAVE_PNG
TEST(PlainPng, LibpngReadsBackEveryDotOfEveryLayout) {
  struct Case {
    const char* what;
    pc::DisplayImage image;
  };
  const Case cases[] = {
      {"2 colours, a width not filling the last byte", striped(13, 5, 2, 1)},
      {"4 colours", striped(37, 9, 4, 2)},
      {"16 colours, runs longer than one copy", striped(700, 20, 16, 300)},
      {"256 colours", striped(300, 4, 256, 1)},
      {"more than 256 colours: RGB", striped(300, 4, 300, 1)},
      {"one colour: rows the same as the one above", striped(640, 350, 1, 1)},
      {"the CGA sample", cgaSamplePicture()},
      {"the EGA sample", egaSamplePicture()},
  };
  for (const Case& c : cases) {
    std::string png = plainPng(c.image);
    pc::DisplayImage read = decodePng(png, c.what, pc::ImageFormat{"test", c.image.width, c.image.height});
    EXPECT_EQ(read.rgb, c.image.rgb) << c.what;
    EXPECT_EQ(plainPng(c.image), png) << c.what << ": the same image gives the same bytes";
  }
}
#endif

// SHOW reads at most kShowMaxFileBytes: stored plainly, the samples must
// still fit.
TEST(PlainPng, TheSamplePicturesFitWhatShowReads) {
  EXPECT_LE(plainPng(cgaSamplePicture()).size(), size_t(pc::programs::kShowMaxFileBytes));
  EXPECT_LE(plainPng(egaSamplePicture()).size(), size_t(pc::programs::kShowMaxFileBytes));
}

TEST(GivenNames, AnyNameBecomesAPlainNameInsideItsFolder) {
  struct Case {
    const char* given;
    const char* host;
    const char* dos;
  };
  const Case cases[] = {
      {"ega-detail.png", "ega-detail.png", "EGA-DETA.PNG"},
      {"../../etc/passwd", "passwd", "PASSWD"},
      {"C:\\Bilder\\urlaub.jpeg", "urlaub.jpeg", "URLAUB.JPE"},
      {".hidden", "_hidden", "BILD.HID"},
      {"Mein Bild (1).PNG", "Mein_Bild__1_.PNG", "MEINBILD.PNG"},
      {"Gr\xC3\xBC\xC3\x9F" "e.png", "Gr____e.png", "GRE.PNG"},
      {"..", "_.", "BILD"},
      {"", "picture", "BILD"},
      {"a/", "picture", "BILD"},
      {"many.dots.tar.gz", "many.dots.tar.gz", "MANYDOTS.GZ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hostFileName(c.given), c.host) << c.given;
    EXPECT_EQ(dosFileName(c.given), c.dos) << c.given;
  }
  EXPECT_EQ(hostFileName(std::string(100, 'x')).size(), 64u);
}

TEST(GivenNames, AFreeDosNameNeverTakesAFileOfTheDrive) {
  fs::path drive = freshFolder("drive");
  EXPECT_EQ(freeDosName(drive, "CGA.PNG"), "CGA.PNG");
  std::ofstream(drive / "cga.png") << "x";  // another case is the same name to DOS
  EXPECT_EQ(freeDosName(drive, "CGA.PNG"), "CGA~1.PNG");
  std::ofstream(drive / "CGA~1.PNG") << "x";
  EXPECT_EQ(freeDosName(drive, "CGA.PNG"), "CGA~2.PNG");
  std::ofstream(drive / "LANGNAME") << "x";
  EXPECT_EQ(freeDosName(drive, "LANGNAME"), "LANGNA~1");
  for (int n = 1; n <= 99; ++n) std::ofstream(drive / ("LANGNA~" + std::to_string(n))) << "x";
  EXPECT_THROW(freeDosName(drive, "LANGNAME"), std::runtime_error);
}

TEST(PictureFit, EachScreenDotTakesTheNearestPictureDot) {
  pc::DisplayImage image{2, 2, {1, 2, 3, 4}};
  EXPECT_EQ(live::scaleNearest(image, 2, 2).rgb, image.rgb);
  EXPECT_EQ(live::scaleNearest(image, 4, 2).rgb, (std::vector<uint32_t>{1, 1, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(live::scaleNearest(image, 1, 1).rgb, (std::vector<uint32_t>{1}));
  pc::DisplayImage wide = live::scaleNearest(striped(1024, 768, 5, 7), 320, 200);
  EXPECT_EQ(wide.width, 320);
  EXPECT_EQ(wide.rgb.size(), 320u * 200u);
}

TEST(PictureBook, FindsDotsByTheExactBytesOnly) {
  auto book = std::make_shared<PictureBook>();
  pc::programs::PictureDecoder decoder = decoderOf(book);
  ASSERT_TRUE(decoder.usable());
  EXPECT_FALSE(decoder.size("some bytes"));
  book->add("some bytes", pc::DisplayImage{2, 1, {5, 6}});
  ASSERT_TRUE(decoder.size("some bytes"));
  EXPECT_EQ(decoder.size("some bytes")->width, 2);
  EXPECT_FALSE(decoder.size("some byte"));
  EXPECT_FALSE(decoder.pixels("some bytes", {1, 2})) << "another size than the book's";
  EXPECT_EQ(decoder.pixels("some bytes", {2, 1})->rgb, (std::vector<uint32_t>{5, 6}));
}

TEST(PictureBook, KeepsTheSamplesAndTheLatestGivenPictures) {
  PictureBook book;
  int samples = 0;
  for (const SampleFile& sample : sampleFiles()) {
    std::optional<pc::DisplayImage> found = book.find(sample.content);
    if (sample.name == "RECHNUNG.TXT") {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found) << sample.name;
      EXPECT_EQ(found->rgb, (sample.name == "CGA.PNG" ? cgaSamplePicture() : egaSamplePicture()).rgb);
      ++samples;
    }
  }
  EXPECT_EQ(samples, 2);
  for (size_t n = 0; n <= PictureBook::kMostPictures; ++n) {
    book.add("picture " + std::to_string(n), pc::DisplayImage{1, 1, {uint32_t(n)}});
  }
  EXPECT_FALSE(book.find("picture 0")) << "the oldest goes";
  EXPECT_TRUE(book.find("picture 1"));
  EXPECT_TRUE(book.find("picture " + std::to_string(PictureBook::kMostPictures)));
  for (const SampleFile& sample : sampleFiles()) {
    if (sample.name != "RECHNUNG.TXT") {
      book.add(sample.content, pc::DisplayImage{1, 1, {0}});
      EXPECT_EQ(book.find(sample.content)->width, sample.name == "CGA.PNG" ? 320 : 640) << "a sample stays";
    }
  }
}

TEST(PageFiles, KeepsAGivenFileUnderItsPlainNameAndRefusesTooMuch) {
  PageFiles files(freshFolder("given"));
  EXPECT_EQ(files.give("../up/bild.png", "bytes", pc::DisplayImage{1, 1, {7}}), "bild.png");
  std::ifstream in(files.folder() / "bild.png");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "bytes");
  EXPECT_EQ(files.pictures()->find("bytes")->rgb, (std::vector<uint32_t>{7}));

  const pc::DisplayImage refused[] = {
      {0, 1, {}}, {2, 2, {1, 2, 3}}, {kMostGivenPictureSide + 1, 1, std::vector<uint32_t>(kMostGivenPictureSide + 1)}};
  for (const pc::DisplayImage& image : refused) {
    EXPECT_THROW(files.give("x.png", "other", image), std::invalid_argument) << image.width << "x" << image.height;
  }
  EXPECT_THROW(files.give("x.png", std::string(kMaxPictureFileBytes + 1, 'x'), pc::DisplayImage{1, 1, {7}}),
               std::invalid_argument);
  EXPECT_FALSE(fs::exists(files.folder() / "x.png")) << "a refused file is not kept";
}

}  // namespace
}  // namespace host::web
