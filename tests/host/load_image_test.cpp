// load-image through a whole session: the file is read with a bound, its
// header is weighed against the screen before anything is decoded, and a
// good picture lands in video memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "host/png_reader.h"
#include "host/script.h"
#include "host/session.h"
#include "tests/host/png_bytes.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace test;

struct Outcome {
  int rc;
  std::string transcript;
  std::string errors;
};

class LoadImage : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs every test as a process of its own, at the same time.
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::path(::testing::TempDir()) / ("load_image_" + std::string(test) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  void putPicture(const std::string& name, const pc::DisplayImage& image) {
    put(name, encodedPng(image));
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  Outcome run(const std::string& script) {
    std::ostringstream transcript, errors;
    int rc;
    {
      Session session(SessionOptions{dir_, dir_ / "out", std::nullopt}, transcript);
      rc = session.run(parseScriptChecked(script).commands, errors);
    }
    return {rc, transcript.str(), errors.str()};
  }

  fs::path dir_;
};

pc::DisplayImage blackImage(int width, int height) {
  pc::DisplayImage image;
  image.width = width;
  image.height = height;
  image.rgb.assign(size_t(width) * size_t(height), 0x000000);
  return image;
}

TEST_F(LoadImage, RefusesWhatNoScreenTakesAsAnErrorOfTheLine) {
  put("huge.png", claimingPng(37000, 37000));
  put("big.png", kPngSignature + std::string(kMaxPictureFileBytes, '\0'));
  put("cut.png", kPngSignature + ihdr(320, 200) + chunk("IDAT", "012345", 100000) + iend());
  putPicture("small.png", blackImage(320, 200));
  putPicture("mda.png", blackImage(720, 350));
  struct Case {
    const char* name;
    std::string script;  // load-image is its last line
    std::string error;         // the whole message, or how it begins
    const char* mentions = "";  // and what it says after that
  } cases[] = {
      {"a header of 37000 x 37000", "adapter cga\nmode 4\nload-image huge.png\n",
       "line 3: " + path("huge.png") + ": a picture of 37000 x 37000 is larger than any screen (720 x 350)\n"},
      {"a file over the bound", "adapter cga\nmode 4\nload-image big.png\n",
       "line 3: cannot read file " + path("big.png") + ": ", "larger than 4194304 bytes"},
      {"a chunk past the end", "adapter cga\nmode 4\nload-image cut.png\n",
       "line 3: " + path("cut.png") +
           ": the chunk IDAT at byte 33 claims 100000 bytes and runs past the end of the file\n"},
      {"a text mode", "adapter cga\nload-image small.png\n", "line 2: load-image needs a graphics mode\n"},
      {"another mode's size", "adapter cga\nmode 6\nload-image small.png\n",
       "line 3: " + path("small.png") + ": mode 6 needs a picture of 640 x 200, not 320 x 200\n"},
      {"Hercules graphics", "adapter hgc\nhercules graphics\nload-image mda.png\n",
       "line 3: " + path("mda.png") + ": Hercules graphics needs a picture of 720 x 348, not 720 x 350\n"},
      {"a missing file", "adapter cga\nmode 4\nload-image none.png\n",
       "line 3: cannot read file " + path("none.png") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = run(c.script);
    EXPECT_EQ(o.rc, 1);
    EXPECT_EQ(o.errors.rfind(c.error, 0), 0u) << o.errors;
    EXPECT_NE(o.errors.find(c.mentions, c.error.size()), std::string::npos) << o.errors;
    EXPECT_EQ(o.errors.find('\n'), o.errors.size() - 1) << "one line: " << o.errors;
  }
}

TEST_F(LoadImage, AGoodPictureLandsInVideoMemory) {
  pc::DisplayImage cga = blackImage(320, 200);
  cga.rgb[0] = 0xFFFFFF;  // colour 3 of palette 1
  cga.rgb[1] = 0x55FFFF;  // colour 1
  putPicture("cga.png", cga);
  pc::DisplayImage hgc = blackImage(720, 348);
  hgc.rgb[1] = 0xAAAAAA;
  putPicture("hgc.png", hgc);
  struct Case {
    const char* name;
    std::string script;
    std::string transcript;
  } cases[] = {
      {"mode 4", "adapter cga\nmode 4\nload-image cga.png\npeek B800:0000 2\n", "peek B800:0000: D0 00\n"},
      {"Hercules graphics", "adapter hgc\nhercules graphics\nload-image hgc.png\npeek B000:0000 2\n",
       "peek B000:0000: 40 00\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = run(c.script);
    EXPECT_EQ(o.rc, 0) << o.errors;
    EXPECT_EQ(o.transcript, c.transcript);
  }
}

}  // namespace
}  // namespace host
