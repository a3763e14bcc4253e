// The browser page's entry into the PC: plain C functions that page.js
// calls. The page is one front end with one PC at a time; what it hands
// over (pixels, printer bytes, texts) stays in this page's buffers until
// the next call of the same kind.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/png_reader.h"
#include "host/sound_samples.h"

#include "host/web/page_files.h"
#include "host/web/web_pc.h"

namespace {

// The page's RGBA canvas bytes of a picture.
void toRgba(const pc::DisplayImage& image, std::vector<uint8_t>& rgba) {
  rgba.resize(image.rgb.size() * 4);
  for (size_t i = 0; i < image.rgb.size(); ++i) {
    uint32_t rgb = image.rgb[i];
    rgba[i * 4] = uint8_t(rgb >> 16);
    rgba[i * 4 + 1] = uint8_t(rgb >> 8);
    rgba[i * 4 + 2] = uint8_t(rgb);
    rgba[i * 4 + 3] = 0xFF;
  }
}

struct Page {
  host::live::SteadyLiveClock clock;
  // Files the page was given: pasted scripts read them, SHOW finds their dots.
  host::web::PageFiles given{"/dumpo/given"};
  std::unique_ptr<host::web::WebPc> pc;
  int pcNumber = 0;    // each start gets a drive of its own
  int scriptRuns = 0;  // and each pasted script a folder
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  std::string title;
  std::string bytes;
  std::string text;  // the last text handed over
  std::string scriptErrors;
  int exitCode = 0;
  std::string givenBytes;  // a picture's file and its dots, written by the page
  std::vector<uint8_t> givenRgba;
  std::vector<uint8_t> paperRgba;  // the printer's page
  int paperWidth = 0;
  int paperHeight = 0;
  uint64_t paperSerial = 0;
  std::vector<int16_t> sound;
};

Page& page() {
  static Page p;
  return p;
}

const char* handOver(std::string text) {
  page().text = std::move(text);
  return page().text.c_str();
}

}  // namespace

extern "C" {

// Switches a new PC on (the old one, if any, is switched off first): ""
// or the reason it failed.
EMSCRIPTEN_KEEPALIVE const char* dumpo_start(const char* adapter, int pins) {
  Page& p = page();
  p.pc.reset();
  try {
    host::web::WebPcSetup setup;
    setup.folder = "/dumpo/pc-" + std::to_string(++p.pcNumber);
    setup.adapter = adapter;
    setup.pins = pins;
    setup.pictures = p.given.pictures();
    p.pc = std::make_unique<host::web::WebPc>(setup, p.clock);
  } catch (const std::exception& e) {
    return handOver(e.what());
  }
  return handOver("");
}

// Lets the PC run up to the wall clock; how many milliseconds the page may
// wait before the next call (0: at once), -1 without a PC.
EMSCRIPTEN_KEEPALIVE int dumpo_pace() {
  Page& p = page();
  if (!p.pc) return -1;
  return int(p.pc->pace().sleepMs);
}

EMSCRIPTEN_KEEPALIVE int dumpo_reached_prompt() { return page().pc && page().pc->reachedPrompt() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int dumpo_waits_for_key() { return page().pc && page().pc->waitsForKey() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void dumpo_host_key(int usage, int pressed, int repeat) {
  if (page().pc && usage > 0 && usage < 0x100) page().pc->hostKey(uint16_t(usage), pressed != 0, repeat != 0);
}
EMSCRIPTEN_KEEPALIVE void dumpo_release_all_keys() {
  if (page().pc) page().pc->releaseAllKeys();
}

// "" or the reason nothing was typed.
EMSCRIPTEN_KEEPALIVE const char* dumpo_press_key(const char* word) {
  if (!page().pc) return handOver("the PC is off");
  return handOver(page().pc->pressKey(word).value_or(""));
}
EMSCRIPTEN_KEEPALIVE const char* dumpo_type_text(const char* text) {
  if (!page().pc) return handOver("the PC is off");
  return handOver(page().pc->typeText(text).value_or(""));
}

// The picture the display shows now, as RGBA bytes for the canvas.
EMSCRIPTEN_KEEPALIVE int dumpo_snapshot() {
  Page& p = page();
  if (!p.pc) return 0;
  host::live::LiveSnapshot s = p.pc->snapshot();
  p.width = s.picture.width;
  p.height = s.picture.height;
  p.title = s.title;
  toRgba(s.picture, p.rgba);
  return 1;
}
EMSCRIPTEN_KEEPALIVE int dumpo_screen_width() { return page().width; }
EMSCRIPTEN_KEEPALIVE int dumpo_screen_height() { return page().height; }
EMSCRIPTEN_KEEPALIVE const uint8_t* dumpo_screen_pixels() { return page().rgba.data(); }
EMSCRIPTEN_KEEPALIVE const char* dumpo_title() { return page().title.c_str(); }

// The printer's page: its drawing's serial number (0: none yet), one more
// with each new drawing, whose RGBA bytes are then at dumpo_paper_pixels().
EMSCRIPTEN_KEEPALIVE int dumpo_paper() {
  Page& p = page();
  const host::live::PagePicture* paper = p.pc ? p.pc->printerPage() : nullptr;
  if (!paper || paper->image.width <= 0) return 0;
  if (paper->serial != p.paperSerial) {
    p.paperSerial = paper->serial;
    p.paperWidth = paper->image.width;
    p.paperHeight = paper->image.height;
    toRgba(paper->image, p.paperRgba);
  }
  return int(p.paperSerial);
}
EMSCRIPTEN_KEEPALIVE int dumpo_paper_width() { return page().paperWidth; }
EMSCRIPTEN_KEEPALIVE int dumpo_paper_height() { return page().paperHeight; }
EMSCRIPTEN_KEEPALIVE const uint8_t* dumpo_paper_pixels() { return page().paperRgba.data(); }

// The speaker's samples since the last call (16-bit, kSoundSampleRate a
// second), `queued` still unplayed on the page: their count; the samples
// at dumpo_sound_samples().
EMSCRIPTEN_KEEPALIVE int dumpo_take_sound(int queued) {
  Page& p = page();
  p.sound = p.pc && queued >= 0 ? p.pc->takeSound(size_t(queued)) : std::vector<int16_t>{};
  return int(p.sound.size());
}
EMSCRIPTEN_KEEPALIVE const int16_t* dumpo_sound_samples() { return page().sound.data(); }
EMSCRIPTEN_KEEPALIVE int dumpo_sound_rate() { return int(host::kSoundSampleRate); }

// Room for a picture the page decoded: `bytes` of its file at
// dumpo_given_file(), `width` x `height` RGBA dots at dumpo_given_dots().
// 0 when the picture is larger than the page takes.
EMSCRIPTEN_KEEPALIVE int dumpo_given_room(int bytes, int width, int height) {
  Page& p = page();
  if (bytes < 0 || size_t(bytes) > host::kMaxPictureFileBytes || width <= 0 || height <= 0 ||
      width > host::web::kMostGivenPictureSide || height > host::web::kMostGivenPictureSide) {
    return 0;
  }
  p.givenBytes.assign(size_t(bytes), '\0');
  p.givenRgba.assign(size_t(width) * size_t(height) * 4, 0);
  return 1;
}
EMSCRIPTEN_KEEPALIVE char* dumpo_given_file() { return page().givenBytes.data(); }
EMSCRIPTEN_KEEPALIVE uint8_t* dumpo_given_dots() { return page().givenRgba.data(); }

// The picture in that room, named as the user's system named it: kept
// for scripts and SHOW, copied to drive C: and shown when a graphics mode
// is on. The message for the page ("C:\\NAME.PNG, shown in mode 4").
EMSCRIPTEN_KEEPALIVE const char* dumpo_give_picture(const char* name, int width, int height) {
  Page& p = page();
  if (width <= 0 || height <= 0 || p.givenRgba.size() != size_t(width) * size_t(height) * 4) {
    return handOver("the picture does not fit the room given to it");
  }
  pc::DisplayImage image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (size_t i = 0; i < image.rgb.size(); ++i) {
    const uint8_t* dot = &p.givenRgba[i * 4];
    image.rgb[i] = uint32_t(dot[0]) << 16 | uint32_t(dot[1]) << 8 | dot[2];
  }
  try {
    std::string kept = p.given.give(name, p.givenBytes, image);
    if (!p.pc) return handOver("kept as " + kept);
    return handOver(p.pc->showPicture(name, p.givenBytes, image));
  } catch (const std::exception& e) {
    return handOver(std::string("cannot keep the picture: ") + e.what());
  }
}

// What the port's device received: its length (-1 and the reason as the
// text for a port without a device); the bytes at dumpo_printer_data().
EMSCRIPTEN_KEEPALIVE int dumpo_printer_bytes(const char* port) {
  Page& p = page();
  try {
    if (!p.pc) throw std::invalid_argument("the PC is off");
    p.bytes = p.pc->printerBytes(port);
  } catch (const std::exception& e) {
    handOver(e.what());
    return -1;
  }
  return int(p.bytes.size());
}
EMSCRIPTEN_KEEPALIVE const char* dumpo_failure() { return page().text.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* dumpo_printer_data() { return page().bytes.data(); }

// A pasted session script, run as dumpo-pc --script runs it, beside the
// PC at the prompt: its transcript, then what it wrote to standard error.
EMSCRIPTEN_KEEPALIVE const char* dumpo_run_script(const char* text) {
  Page& p = page();
  // It reads the files the page was given.
  host::web::ScriptRun run = host::web::runSessionScript(text, "/dumpo/script-" + std::to_string(++p.scriptRuns),
                                                         p.given.folder(), host::web::decoderOf(p.given.pictures()));
  p.exitCode = run.exitCode;
  p.scriptErrors = run.errors;
  return handOver(run.transcript);
}
EMSCRIPTEN_KEEPALIVE int dumpo_script_exit_code() { return page().exitCode; }
EMSCRIPTEN_KEEPALIVE const char* dumpo_script_errors() { return page().scriptErrors.c_str(); }

}  // extern "C"
