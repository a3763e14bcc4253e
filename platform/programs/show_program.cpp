#include "platform/programs/show_program.h"

#include <memory>
#include <string>

#include "platform/guest/bios_calls.h"
#include "platform/guest/dos_client.h"
#include "platform/programs/show_arguments.h"
#include "platform/programs/show_drawing.h"
#include "platform/programs/show_file.h"
#include "platform/programs/show_modes.h"
#include "platform/video/nearest_colour.h"

namespace pc::programs {

namespace {

// Offsets from the program segment prefix: the DOS client's scratch area
// behind the prefix, then the file buffer.
constexpr uint16_t kTailCount = 0x80;
constexpr uint16_t kTailText = 0x81;
constexpr uint16_t kScratch = 0x0100;
constexpr uint16_t kFileBuffer = kScratch + guest::DosClient::kScratchBytes;
constexpr uint32_t kImageEnd = uint32_t(kFileBuffer) + kShowMaxFileBytes + 1;
static_assert(kImageEnd <= 0x10000, "the file buffer lies in the prefix's segment");
constexpr uint16_t kImageParagraphs = uint16_t((kImageEnd - 0x100 + 15) / 16);

constexpr uint16_t kStderr = 2;
constexpr uint8_t kFailed = 1;
constexpr uint8_t kEscScanCode = 0x01;
constexpr uint8_t kEnterCharacter = 0x0D;

// Texts in code page 437: 94h is ö, E1h is ß, 81h is ü.
constexpr const char* kUsage = "Aufruf: SHOW DATEI.PNG [MODUS]";
constexpr const char* kNoDecoder = "SHOW kann hier keine PNG-Bilder lesen";
constexpr const char* kNoGraphics = "Kein Grafikmodus auf diesem Bildschirm";

struct Show {
  const guest::DosClient& dos;
  const guest::BiosCaller& bios;
  const PictureDecoder& decoder;
};

[[noreturn]] void fail(const Show& show, const std::string& text) {
  show.dos.writeText(kStderr, text + "\r\n");
  show.dos.exit(kFailed);
}

std::string commandTail(const guest::DosClient& dos) {
  uint8_t count = dos.byteAt(kTailCount);
  return dos.getBytes(kTailText, count > 126 ? 126 : count);
}

const PictureMode& chosenMode(const Show& show, const ShowArguments& args) {
  if (!args.mode) {
    std::optional<uint8_t> best = bestGraphicsMode(activeDisplay(show.bios));
    if (!best) fail(show, kNoGraphics);
    return *pictureMode(*best);
  }
  const PictureMode* mode = pictureMode(*args.mode);
  if (!mode) fail(show, "Modus " + modeName(*args.mode) + " ist kein Grafikmodus, den SHOW zeigen kann");
  return *mode;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

std::string readPicture(const Show& show, const std::string& name) {
  FileContent file = readWholeFile(show.dos, name, kFileBuffer, kShowMaxFileBytes);
  switch (file.problem) {
    case FileProblem::None: break;
    case FileProblem::NotFound: fail(show, "Datei nicht gefunden: " + name);
    case FileProblem::Unreadable: fail(show, "Datei nicht lesbar: " + name);
    case FileProblem::TooLarge:
      fail(show, "Die Datei ist zu gro\xE1: " + name + " (h\x94" "chstens " + std::to_string(kShowMaxFileBytes) +
                     " Bytes)");
  }
  return std::move(file.bytes);
}

// The picture's dots, of exactly the mode's size.
DisplayImage decodePicture(const Show& show, const std::string& name, const std::string& bytes,
                           const PictureMode& mode) {
  std::optional<PictureSize> size = show.decoder.size(bytes);
  if (!size) fail(show, "Kein PNG-Bild: " + name);
  if (size->width != mode.width || size->height != mode.height) {
    fail(show, "Das Bild hat nicht die Gr\x94\xE1" "e des Modus " + modeName(mode.mode) + " (" +
                   sizeText(mode.width, mode.height) + "), sondern " + sizeText(size->width, size->height) + ": " +
                   name);
  }
  std::optional<DisplayImage> image = show.decoder.pixels(bytes, *size);
  if (!image || image->width != mode.width || image->height != mode.height ||
      image->rgb.size() != size_t(mode.width) * mode.height) {
    fail(show, "Das Bild ist besch\x84" "digt: " + name);
  }
  return std::move(*image);
}

uint8_t currentMode(const guest::BiosCaller& bios) { return guest::bios::videoState(bios).modeNumber(); }

// A BIOS that does not take a mode leaves it or sets one of its own; the
// screen goes back to what it was.
void setGraphicsMode(const Show& show, const PictureMode& mode, uint8_t previous) {
  guest::bios::setMode(show.bios, mode.mode);
  uint8_t now = currentMode(show.bios);
  if (now == mode.mode) return;
  if (now != previous) guest::bios::setMode(show.bios, previous);
  fail(show, "Der Modus " + modeName(mode.mode) + " geht auf diesem Bildschirm nicht");
}

// Other keys are read and dropped; PrtSc never reaches the buffer, the
// keyboard interrupt hands it to interrupt 5.
void waitForEscOrEnter(const guest::BiosCaller& bios) {
  for (;;) {
    guest::bios::Key key = guest::bios::readKey(bios);
    if (key.scanCode == kEscScanCode || key.character == kEnterCharacter) return;
  }
}

void showMain(const PictureDecoder& decoder, Machine& m, Regs& regs) {
  guest::DosClient dos(m, regs.ds, regs, kScratch);
  guest::BiosCaller bios(m, regs);
  Show show{dos, bios, decoder};
  ParsedArguments parsed = parseShowArguments(commandTail(dos));
  if (parsed.error == ArgumentError::Usage) fail(show, kUsage);
  if (parsed.error == ArgumentError::BadMode) fail(show, "Unbekannter Modus: " + parsed.arguments.modeText);
  if (!decoder.usable()) fail(show, kNoDecoder);
  const PictureMode& mode = chosenMode(show, parsed.arguments);
  std::string bytes = readPicture(show, parsed.arguments.file);
  DisplayImage image = decodePicture(show, parsed.arguments.file, bytes, mode);

  uint8_t previous = currentMode(bios);
  setGraphicsMode(show, mode, previous);
  drawPicture(m, mode, colourNumbers(image, modeColours(m, mode)));
  waitForEscOrEnter(bios);
  guest::bios::setMode(bios, previous);
}

}  // namespace

ProgramInfo showProgram(PictureDecoder decoder) {
  auto shared = std::make_shared<const PictureDecoder>(std::move(decoder));
  return ProgramInfo{"SHOW.EXE", kImageParagraphs,
                     [shared](Machine& m, Regs& regs) { showMain(*shared, m, regs); },
                     "MZ SHOW: zeigt PNG-Bilder in einem Grafikmodus\r\n"};
}

}  // namespace pc::programs
