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

#include "host/web/web_pc.h"

namespace {

struct Page {
  host::live::SteadyLiveClock clock;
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
  p.rgba.resize(s.picture.rgb.size() * 4);
  for (size_t i = 0; i < s.picture.rgb.size(); ++i) {
    uint32_t rgb = s.picture.rgb[i];
    p.rgba[i * 4] = uint8_t(rgb >> 16);
    p.rgba[i * 4 + 1] = uint8_t(rgb >> 8);
    p.rgba[i * 4 + 2] = uint8_t(rgb);
    p.rgba[i * 4 + 3] = 0xFF;
  }
  return 1;
}
EMSCRIPTEN_KEEPALIVE int dumpo_screen_width() { return page().width; }
EMSCRIPTEN_KEEPALIVE int dumpo_screen_height() { return page().height; }
EMSCRIPTEN_KEEPALIVE const uint8_t* dumpo_screen_pixels() { return page().rgba.data(); }
EMSCRIPTEN_KEEPALIVE const char* dumpo_title() { return page().title.c_str(); }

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
  host::web::ScriptRun run = host::web::runSessionScript(text, "/dumpo/script-" + std::to_string(++p.scriptRuns));
  p.exitCode = run.exitCode;
  p.scriptErrors = run.errors;
  return handOver(run.transcript);
}
EMSCRIPTEN_KEEPALIVE int dumpo_script_exit_code() { return page().exitCode; }
EMSCRIPTEN_KEEPALIVE const char* dumpo_script_errors() { return page().scriptErrors.c_str(); }

}  // extern "C"
