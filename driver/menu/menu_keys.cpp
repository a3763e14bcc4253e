// The menu's key loop: stepping values, moving between lines, forcing a
// video mode with Alt and the keypad, and leaving with Enter or Esc.
#include "driver/core/job_status.h"
#include "driver/core/keyboard.h"
#include "driver/core/tones.h"
#include "driver/menu/box.h"
#include "driver/menu/menu.h"
#include "driver/screen/forced_mode.h"
#include "driver/screen/geometry.h"

namespace dumpo {
namespace {

enum class Action { None, Next, Previous, Up, Down, Cancel, Accept };

// Key codes as readKey gives them: keys without a character code come as
// scan code + 80h.
constexpr uint8_t kRight = 0xCD, kLeft = 0xCB, kUpArrow = 0xC8, kDownArrow = 0xD0;
constexpr uint8_t kEsc = 0x1B, kEnter = 0x0D, kCtrlEnter = 0x0A;
constexpr uint8_t kEnterScan = 0x1C;

struct KeyBinding {
  uint8_t code;
  Action action;
};
// The digits are the keypad's arrows with NumLock on; the digit row works
// the same.
constexpr KeyBinding kBindings[] = {
    {'+', Action::Next},     {kRight, Action::Next},       {'6', Action::Next},
    {'-', Action::Previous}, {kLeft, Action::Previous},    {'4', Action::Previous},
    {kUpArrow, Action::Up},  {'8', Action::Up},
    {kDownArrow, Action::Down}, {'2', Action::Down},
    {kEsc, Action::Cancel},  {kEnter, Action::Accept},
};

Action actionOf(Key key) {
  // Ctrl+Enter arrives as line feed with the Enter scan code; a line feed
  // typed as Ctrl+J is not Enter.
  if (key.code == kCtrlEnter && key.scan == kEnterScan) return Action::Accept;
  for (const KeyBinding& b : kBindings) {
    if (b.code == key.code) return b.action;
  }
  return Action::None;
}

constexpr uint8_t kShiftKeys = 0x03;  // right or left Shift
constexpr uint8_t kCtrlKey = 0x04;
constexpr uint8_t kBothFormFeedBits = 0x03;

// Enter: this job's form feed and flush follow Shift and Ctrl held now.
void accept(const DriverContext& ctx) {
  uint8_t formFeed = ctx.get(dv::formFeed);
  ctx.set(dv::jobFormFeed, formFeed);
  ctx.set(dv::flushBeforePrint, 0);
  uint8_t shift = readShiftState(ctx);
  if (shift & kShiftKeys) ctx.set(dv::flushBeforePrint, 1);
  if (shift & kCtrlKey) ctx.set(dv::jobFormFeed, uint8_t(formFeed ^ kBothFormFeedBits));
}

// Alt + keypad number: read the screen as that mode for the rest of the
// job. Returns whether the mode was taken.
bool forceModeChange(const DriverContext& ctx, uint8_t number) {
  if (!isForcibleMode(number)) return false;
  twoTones(ctx);
  restoreUnderBox(ctx);  // still in the old mode's terms
  forceMode(ctx, number);
  deriveGeometry(ctx);
  loadSizeList(ctx);
  saveUnderBox(ctx);
  drawFrame(ctx);
  return true;
}

void drawAllLines(const DriverContext& ctx) {
  for (int line = 1; line <= box::kLines; ++line) drawLine(ctx, line);
}

void step(const DriverContext& ctx, int line, int direction) {
  Redraw redraw = stepValue(ctx, line, direction);
  for (int i = 0; i < redraw.count; ++i) drawLine(ctx, redraw.lines[i]);
}

void moveLine(const DriverContext& ctx, int by) {
  int line = ctx.get(dv::currentLine) + by;
  if (line >= 1 && line <= box::kLines) ctx.set(dv::currentLine, uint8_t(line));
}

}  // namespace

void runMenu(const DriverContext& ctx) {
  for (;;) {
    ctx.set(dv::currentLine, 1);
    drawAllLines(ctx);
    bool restart = false;
    while (!restart) {
      int line = ctx.get(dv::currentLine);
      highlight(ctx, line);
      Key key = readKey(ctx);
      unhighlight(ctx, line);
      // A character typed with Alt and the keypad has scan code 0; Ctrl+Break
      // (code and scan 0) comes as 80h and is no mode.
      if (key.scan == 0) {
        restart = forceModeChange(ctx, key.code);
        continue;
      }
      switch (actionOf(key)) {
        case Action::Next:
          step(ctx, line, +1);
          break;
        case Action::Previous:
          step(ctx, line, -1);
          break;
        case Action::Up:
          moveLine(ctx, -1);
          break;
        case Action::Down:
          moveLine(ctx, +1);
          break;
        case Action::Cancel:
          setJobStatus(ctx, JobStatus::CancelledInMenu);
          return;
        case Action::Accept:
          accept(ctx);
          return;
        case Action::None:
          break;
      }
    }
  }
}

}  // namespace dumpo
