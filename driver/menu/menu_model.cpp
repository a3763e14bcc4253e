// The menu model: which value each line shows and how a step changes the
// settings. Nothing here touches the screen.
#include <span>

#include "driver/menu/menu.h"
#include "driver/menu/menu_texts.h"

namespace dumpo {
namespace {

constexpr std::string_view kBlankValue = "                     ";

// A value outside its list (a setting poked from outside) shows blanks
// rather than reading past the table.
std::string_view entryOrBlank(std::span<const std::string_view> texts, unsigned index) {
  return index < texts.size() ? texts[index] : kBlankValue;
}

// value + step, wrapping between 0 and last in both directions.
uint8_t wrapped(uint8_t value, int step, uint8_t last) {
  int next = int(value) + step;
  if (next < 0) return last;
  if (next > int(last)) return 0;
  return uint8_t(next);
}

void toggle(const DriverContext& ctx, ByteField field) { ctx.set(field, ctx.get(field) ? 0 : 1); }

std::span<const std::string_view> currentSizeTexts(const DriverContext& ctx) {
  return menu_texts::sizeTexts(ctx.profile.kind, uint8_t(ctx.get(dv::sizeTexts)));
}

}  // namespace

std::vector<std::string_view> sizeList(BuildKind kind, uint8_t mode) {
  std::span<const std::string_view> texts = menu_texts::sizeTexts(kind, mode);
  return {texts.begin(), texts.end()};
}

void loadSizeList(const DriverContext& ctx) {
  uint8_t mode = ctx.get(dv::mode);
  std::size_t count = menu_texts::sizeTexts(ctx.profile.kind, mode).size();
  ctx.set(dv::sizeTexts, uint16_t(mode));
  ctx.set(dv::lastSizeChoice, uint8_t(count > 0 ? count - 1 : 0));
  ctx.set(dv::sizeChoice, 0);
}

std::string_view lineText(const DriverContext& ctx, int line) {
  BuildKind kind = ctx.profile.kind;
  switch (line) {
    case 1:
      return entryOrBlank(menu_texts::printModeTexts(kind), ctx.get(dv::printMode));
    case 2:
      if (ctx.get(dv::printMode) != 0) {
        return entryOrBlank(menu_texts::typefaceTexts(kind), ctx.get(dv::typeface));
      }
      return entryOrBlank(currentSizeTexts(ctx), ctx.get(dv::sizeChoice));
    case 3:
      return entryOrBlank(menu_texts::colourTexts(), ctx.get(dv::colourPrint));
    case 4:
      return entryOrBlank(menu_texts::backgroundTexts(), ctx.get(dv::background));
    default:
      return kBlankValue;
  }
}

Redraw stepValue(const DriverContext& ctx, int line, int step) {
  switch (line) {
    case 1:
      ctx.set(dv::printMode, wrapped(ctx.get(dv::printMode), step, ctx.profile.lastPrintMode));
      // Line 2 shows a typeface or a size depending on line 1.
      return Redraw{{2, 1}, 2};
    case 2:
      if (ctx.get(dv::printMode) != 0) {
        ctx.set(dv::typeface, wrapped(ctx.get(dv::typeface), step, ctx.profile.lastTypeface));
      } else {
        ctx.set(dv::sizeChoice, wrapped(ctx.get(dv::sizeChoice), step, ctx.get(dv::lastSizeChoice)));
      }
      return Redraw{{2, 0}, 1};
    case 3:
      toggle(ctx, dv::colourPrint);
      return Redraw{{3, 0}, 1};
    case 4:
      toggle(ctx, dv::background);
      return Redraw{{4, 0}, 1};
    default:
      return Redraw{{0, 0}, 0};
  }
}

bool isForcibleMode(unsigned number) { return number <= 7 || (number >= 0x0D && number <= 0x12); }

}  // namespace dumpo
