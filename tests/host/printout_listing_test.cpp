#include "host/printout_listing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/printout_escp.h"
#include "tests/host/dumpo_pc_process.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct ListingCase {
  const char* what;
  std::string stream;
  std::string listing;
};

// "123456789" is the check value of CRC-32: CBF43926.
const ListingCase kListingCases[] = {
    {"text runs in CP437, quotes and backslashes escaped", "Gr\x81\xE1" "e \"a\\b\" \xFF",
     "text \"Grüße \\\"a\\\\b\\\" \\xFF\"\n"},
    {"a return before a line feed shares its line", "a\r\nb\r\rc\n\r",
     "text \"a\"\nCR LF\ntext \"b\"\nCR\nCR\ntext \"c\"\nLF\nCR\n"},
    {"control codes by name", "\x0C\x0F\x12\x07\x00"s, "FF  form feed\nSI  condensed\nDC2  condensed off\nBEL\nNUL\n"},
    {"commands with what their argument selects",
     "\x1B@\x1Bx\x01\x1Bx\x00\x1B-\x01\x1BW0\x1Br\x05\x1Br6\x1Br\x09\x1B!\xAD\x1B\x33\x18\x1BJ\x30"s,
     "ESC @  reset\nESC x 1  letter quality\nESC x 0  draft quality\nESC - 1  underline\n"
     "ESC W 48  double width off\nESC r 5  ribbon colour red\nESC r 54  ribbon colour green\n"
     "ESC r 9  ribbon colour 9, not one the ribbon has\n"
     "ESC ! 173  master select: 12 cpi, condensed, bold, double width, underline\n"
     "ESC 3 24  line spacing 24 units\nESC J 48  paper feed 48 units\n"},
    {"bit images by header and checksum", "\x1BK\x09\x00" "123456789\x1B*\x27\x01\x00" "abc\x1B*\x09\x01\x00" "x"s,
     "ESC K n=9  bit image 8-dot single density (60 dpi), 9 columns, crc32 CBF43926\n"
     "ESC * 39 n=1  bit image 24-dot triple density (180 dpi), 1 columns, crc32 352441C2\n"
     "ESC * 9 n=1  bit image 8-dot in an unknown density mode (drawn at 60 dpi), 1 columns, crc32 8CDC1683\n"},
    {"a bit image the stream ends inside", "\x1BL\x04\x00" "12"s,
     "ESC L n=4  bit image 8-dot double density (120 dpi), 4 columns, cut off after 2 of 4 bytes, crc32 4F5344CD\n"},
    {"commands of their own length, skipped whole", "\x1B(U\x01\x00\x0A\x1B^\x00\x01\x00\x01\x02\x1B" "D\x08\x10\x00\x1B" "C\x00\x0B"s,
     "ESC ( U n=1 10  extended command\nESC ^ 0 n=1 1 2  9-dot bit image\nESC D 8 16 0  tab stops\n"
     "ESC C 0 11  page length\n"},
    {"unknown letters and commands cut off by the end", "\x1B~\x1B\x80\x1B\x33"s,
     "ESC ~  unknown, skipped\nESC 80h  unknown, skipped\nESC 3  line spacing in units of the feed, cut off by "
     "the end of the stream\n"},
    {"an escape as the last byte", "\x1B", "ESC  cut off by the end of the stream\n"},
    {"a count cut off after one byte", "\x1B*\x27\x05", "ESC * 39 5  cut off by the end of the stream\n"},
};

TEST(PrintoutListing, OneLinePerCommandOrTextRun) {
  for (const ListingCase& c : kListingCases) {
    EXPECT_EQ(listEscP(c.stream), c.listing) << c.what;
  }
}

// The listing and the painter read one decoder: it must account for every
// byte exactly once, or the twin of a golden would hide a changed byte.
TEST(PrintoutListing, TheDecodedCommandsPutTogetherAreTheStream) {
  std::mt19937 random(4711);
  for (int round = 0; round < 200; ++round) {
    std::string stream(size_t(random() % 400), '\0');
    for (char& c : stream) c = char(random() % 4 == 0 ? 0x1B : random() % 256);
    std::string joined;
    decodeEscP(stream, [&joined](const EscPCommand& command) { joined += command.bytes; });
    ASSERT_EQ(joined, stream) << "round " << round;
  }
}

class PrintoutListingCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("printout_listing_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "p.prn", std::ios::binary) << "\x1B@Hallo\r\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrintoutListingCommand, WritesTheListingToAFileOrStandardOutput) {
  const std::string expected = "ESC @  reset\ntext \"Hallo\"\nCR LF\n";
  testing::ProcessResult toFile = testing::runDumpoPc({"--printout-listing", "p.prn", "p.txt"}, dir_);
  EXPECT_EQ(toFile.rc, 0) << toFile.err;
  EXPECT_EQ(testing::readAll(dir_ / "p.txt"), expected);
  testing::ProcessResult toOutput = testing::runDumpoPc({"--printout-listing", "p.prn", "-"}, dir_);
  EXPECT_EQ(toOutput.rc, 0) << toOutput.err;
  EXPECT_EQ(toOutput.out, expected);
  EXPECT_NE(testing::runDumpoPc({"--help"}, dir_).out.find("--printout-listing PRINTER-FILE LISTING"),
            std::string::npos);
}

TEST_F(PrintoutListingCommand, BadInvocationsAreRefusedAndLeaveTheFilesAlone) {
  struct Refusal {
    std::vector<std::string> args;
    const char* reason;
  };
  const Refusal refusals[] = {
      {{"--printout-listing", "p.prn", "p.prn"}, "would overwrite the printer file"},
      {{"--printout-listing", "p.prn"}, "needs a printer file and a listing file"},
      {{"--printout-listing", "p.prn", "p.txt", "--pins", "9"}, "nothing else"},
      {{"--script", "s", "--printout-listing", "p.prn", "p.txt"}, "nothing else"},
      {{"--printout-listing", "missing.prn", "p.txt"}, "cannot read printer file missing.prn"},
  };
  for (const Refusal& r : refusals) {
    testing::ProcessResult result = testing::runDumpoPc(r.args, dir_);
    EXPECT_EQ(result.rc, 2) << r.reason;
    EXPECT_NE(result.err.find(r.reason), std::string::npos) << result.err;
  }
  EXPECT_EQ(testing::readAll(dir_ / "p.prn"), "\x1B@Hallo\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "p.txt"));
}

}  // namespace
}  // namespace host
