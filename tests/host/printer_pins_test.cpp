// The paper of a printer is drawn for the printer the port has: as the
// set-up says, else as the driver build that sent the port its first byte
// needs, and a save-printout word overrides both.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/script.h"
#include "host/session.h"
#include "tests/host/dumpo_pc_process.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string printWith(const fs::path& dir, const std::string& printerLine, const std::string& build) {
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  std::string script = "adapter cga\n" + printerLine + "\nrun " + build +
                       " CGA LPT1\nmode 3\ntext 0 0 07h \"Hallo\"\nkey prtsc\nkey enter\n"
                       "save-printout lpt1 chosen.png\nsave-printout lpt1 nine.png 9\n"
                       "save-printout lpt1 twentyfour.png 24\n";
  ParseResult parsed = parseScriptChecked(script);
  EXPECT_FALSE(parsed.error);
  std::ostringstream transcript, errors;
  Session session(SessionOptions{dir, dir / "out", std::nullopt}, transcript);
  EXPECT_EQ(session.run(parsed.commands, errors), 0) << errors.str();
  std::string chosen = testing::readAll(dir / "out" / "chosen.png");
  if (chosen == testing::readAll(dir / "out" / "nine.png")) return "9";
  if (chosen == testing::readAll(dir / "out" / "twentyfour.png")) return "24";
  return "neither";
}

TEST(PrinterPins, ThePaperIsDrawnForThePrinterThePortHas) {
  struct Case {
    const char* printer;
    const char* build;
    const char* pins;
  } cases[] = {
      {"printer lpt1 p.prn", "DUMPO9", "9"},
      {"printer lpt1 p.prn", "DUMPO24H", "24"},
      {"printer lpt1 p.prn 24-pin", "DUMPO9", "24"},
      {"printer lpt1 p.prn 9-pin", "DUMPO24L", "9"},
  };
  fs::path dir = fs::path(::testing::TempDir()) / ("printer_pins_" + std::to_string(::getpid()));
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.printer) + " " + k.build);
    EXPECT_EQ(printWith(dir, k.printer, k.build), k.pins);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace host
