// The picture viewer SHOW: its command line, the mode it takes when none is
// named, and the errors that only a decoder of its own can bring about (no
// decoder, a damaged picture, a file larger than its buffer). Pictures
// shown, printed and refused for their size run as session scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/sample_files.h"
#include "platform/guest/bios_calls.h"
#include "platform/pc.h"
#include "platform/programs/show_arguments.h"
#include "platform/programs/show_modes.h"
#include "platform/programs/show_program.h"
#include "platform/video/display_image.h"
#include "tests/platform/temp_folder.h"

namespace pc::programs {
namespace {

namespace fs = std::filesystem;

TEST(ShowArguments, ModeNumbersAreWrittenAsTheModeCommandWritesThem) {
  const struct {
    const char* text;
    std::optional<uint8_t> mode;
  } cases[] = {
      {"6", 6},          {"16", 0x10},      {"10h", 0x10},     {"0Eh", 0x0E},  {"0eH", 0x0E},
      {"0x10", 0x10},    {"FFh", 0xFF},     {"100h", {}},      {"256", {}},    {"h", {}},
      {"0x", {}},        {"1G", {}},        {"-4", {}},        {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseModeNumber(c.text), c.mode) << c.text;
}

TEST(ShowArguments, AFileAndAtMostAMode) {
  ParsedArguments one = parseShowArguments("  BILD.PNG\t");
  EXPECT_EQ(one.error, ArgumentError::None);
  EXPECT_EQ(one.arguments.file, "BILD.PNG");
  EXPECT_FALSE(one.arguments.mode);

  ParsedArguments two = parseShowArguments(" \\BILDER\\EGA.PNG 0Dh");
  EXPECT_EQ(two.arguments.file, "\\BILDER\\EGA.PNG");
  EXPECT_EQ(two.arguments.mode, 0x0D);

  EXPECT_EQ(parseShowArguments("").error, ArgumentError::Usage);
  EXPECT_EQ(parseShowArguments("   ").error, ArgumentError::Usage);
  EXPECT_EQ(parseShowArguments(" A.PNG 4 5").error, ArgumentError::Usage);
  ParsedArguments bad = parseShowArguments(" A.PNG vier");
  EXPECT_EQ(bad.error, ArgumentError::BadMode);
  EXPECT_EQ(bad.arguments.modeText, "vier");
}

TEST(ShowArguments, ModeNamesInMessages) {
  EXPECT_EQ(modeName(4), "4");
  EXPECT_EQ(modeName(0x0E), "0Eh");
  EXPECT_EQ(modeName(0x10), "10h");
}

class ShowOnPc : public ::testing::Test {
 protected:
  std::unique_ptr<Pc> powerOn(std::vector<AdapterKind> adapters, PictureDecoder decoder = {}) {
    PcConfig config;
    config.video.adapters = std::move(adapters);
    config.driveRoot = drive;
    auto pc = std::make_unique<Pc>(config);
    pc->dos().registerProgram(showProgram(std::move(decoder)));
    pc->powerOn();
    pc->machine().setHostHooks(HostHooks{[] { throw SessionEnded{}; }, nullptr, nullptr});
    return pc;
  }

  void givenFile(const std::string& name, const std::string& bytes) {
    std::ofstream(drive / name, std::ios::binary) << bytes;
  }

  static std::string standardError(Pc& pc) {
    std::string out;
    for (const OutputRecord& rec : pc.dos().takeOutput()) {
      if (rec.handle == 2) out += rec.bytes;
    }
    return out;
  }

  static uint8_t videoMode(Pc& pc) { return guest::bios::videoState(guest::BiosCaller(pc.machine(), Regs{})).mode; }

  pc::testing::TempFolder driveFolder{"show_test"};
  fs::path drive = driveFolder.path();
};

TEST_F(ShowOnPc, WithoutAModeItTakesTheBestGraphicsModeOfTheActiveDisplay) {
  const struct {
    std::vector<AdapterKind> adapters;
    std::optional<uint8_t> mode;
  } cases[] = {
      {{AdapterKind::Cga}, 0x04},
      {{AdapterKind::EgaColour}, 0x0E},
      {{AdapterKind::Ega64}, 0x10},
      {{AdapterKind::EgaMono}, 0x0F},
      {{AdapterKind::Mda}, {}},
      {{AdapterKind::Hgc}, {}},
      // The monochrome display is active: the EGA's graphics are on the other one.
      {{AdapterKind::Mda, AdapterKind::Ega64}, {}},
      {{AdapterKind::Ega64, AdapterKind::Mda}, 0x10},
      {{AdapterKind::EgaMono, AdapterKind::Cga}, 0x0F},
      {{AdapterKind::Cga, AdapterKind::EgaMono}, 0x04},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Pc> pc = powerOn(c.adapters);
    guest::BiosCaller bios(pc->machine(), Regs{});
    EXPECT_EQ(bestGraphicsMode(activeDisplay(bios)), c.mode) << "first adapter " << int(c.adapters[0]);
  }
}

// A decoder that claims every file is a picture of `size`, and hands over
// dots (of that size) or, when `damaged`, none.
PictureDecoder fakeDecoder(PictureSize size, bool damaged, std::string* seen = nullptr) {
  return PictureDecoder{[size, seen](std::string_view bytes) -> std::optional<PictureSize> {
                          if (seen) *seen = std::string(bytes);
                          return size;
                        },
                        [damaged](std::string_view, PictureSize s) -> std::optional<DisplayImage> {
                          if (damaged) return std::nullopt;
                          return DisplayImage{s.width, s.height, std::vector<uint32_t>(size_t(s.width * s.height))};
                        }};
}

TEST_F(ShowOnPc, ErrorsEndWithCodeOneAndTheTextModeKept) {
  const std::string kLimit(kShowMaxFileBytes, 'x');
  const struct {
    const char* what;
    PictureDecoder decoder;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"no decoder", {}, "x", "SHOW kann hier keine PNG-Bilder lesen\r\n"},
      {"damaged", fakeDecoder({320, 200}, true), "x", "Das Bild ist besch\x84" "digt: BILD.PNG\r\n"},
      {"one byte too many", fakeDecoder({320, 200}, false), kLimit + "x",
       "Die Datei ist zu gro\xE1: BILD.PNG (h\x94" "chstens 64000 Bytes)\r\n"},
  };
  for (const auto& c : cases) {
    givenFile("BILD.PNG", c.bytes);
    std::unique_ptr<Pc> pc = powerOn({AdapterKind::Cga}, c.decoder);
    EXPECT_EQ(pc->dos().runCommandLine("SHOW BILD.PNG 4"), 1) << c.what;
    EXPECT_EQ(standardError(*pc), c.message) << c.what;
    EXPECT_EQ(videoMode(*pc), 3) << c.what;
  }
}

TEST_F(ShowOnPc, AFileAsLargeAsTheBufferIsReadWhole) {
  std::string bytes(kShowMaxFileBytes, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
  givenFile("BILD.PNG", bytes);
  std::string seen;
  // The claimed size fits no mode: SHOW stops before it sets a mode.
  std::unique_ptr<Pc> pc = powerOn({AdapterKind::Cga}, fakeDecoder({1, 1}, false, &seen));
  EXPECT_EQ(pc->dos().runCommandLine("SHOW BILD.PNG"), 1);
  EXPECT_EQ(seen, bytes);
}

// A decoder that hands over `picture` for any file.
PictureDecoder decoderOf(const DisplayImage& picture) {
  return PictureDecoder{[picture](std::string_view) { return PictureSize{picture.width, picture.height}; },
                        [picture](std::string_view, PictureSize) { return std::optional<DisplayImage>(picture); }};
}

// SHOW writes video memory itself, load-image goes through the BIOS; the
// display must show the same dots either way.
TEST_F(ShowOnPc, ShowsWhatLoadImageShowsInEveryLayout) {
  const DisplayImage cga = host::cgaSamplePicture();
  const DisplayImage ega = host::egaSamplePicture();
  DisplayImage wide = ega;  // 640 x 200: the landscape's top
  wide.height = 200;
  wide.rgb.resize(640 * 200);
  const struct {
    AdapterKind adapter;
    uint8_t mode;
    const DisplayImage* picture;
  } cases[] = {
      {AdapterKind::Cga, 0x04, &cga},       {AdapterKind::Cga, 0x05, &cga},       {AdapterKind::Cga, 0x06, &wide},
      {AdapterKind::Ega64, 0x04, &cga},     {AdapterKind::Ega64, 0x0D, &cga},     {AdapterKind::Ega64, 0x0E, &wide},
      {AdapterKind::Ega64, 0x10, &ega},     {AdapterKind::EgaColour, 0x0E, &wide}, {AdapterKind::EgaMono, 0x0F, &ega},
  };
  givenFile("BILD.PNG", "x");
  for (const auto& c : cases) {
    std::string line = "SHOW BILD.PNG " + modeName(c.mode);
    std::unique_ptr<Pc> shown = powerOn({c.adapter}, decoderOf(*c.picture));
    EXPECT_THROW(shown->dos().runCommandLine(line), SessionEnded) << line << ": SHOW waits for a key";
    std::unique_ptr<Pc> loaded = powerOn({c.adapter});
    Regs r;
    r.ax = c.mode;
    loaded->machine().intr(0x10, r);
    loaded->video().loadImage(*c.picture);
    EXPECT_EQ(shown->video().displayImage().rgb, loaded->video().displayImage().rgb) << line;
  }
}

}  // namespace
}  // namespace pc::programs
