// Colour maps of the graphic prints. The grey builders give fixed grey
// levels; the colour builders start from the adapter's colours, take the
// EGA palette when the BIOS kept one, and without background print the
// screen's background as paper.
#include "driver/render/colour_maps.h"

#include "driver/render/shade_tables.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

// Fills the 16 entries by repeating the first `period` ones.
ColourMap repeated(const uint8_t* first, int period) {
  ColourMap map{};
  for (int i = 0; i < 16; ++i) map[size_t(i)] = first[i % period];
  return map;
}

ColourMap fixedMap(bool background, const std::array<uint8_t, 8>& on, const std::array<uint8_t, 8>& off,
                   int period) {
  return repeated(background ? on.data() : off.data(), period);
}

// Pixel value i shows the colour of EGA palette register i.
void egaRemap(const DriverContext& ctx, ColourMap& map, size_t entries) {
  auto palette = readEgaPalette(ctx);
  if (!palette) return;
  bool sixtyFour = sixtyFourColourMode(ctx);
  for (size_t i = 0; i < entries; ++i) {
    uint8_t number = egaColourNumber((*palette)[i], sixtyFour, ColourForm::Graphic64);
    map[i] = sixtyFour ? number : uint8_t(kShadeIrgb + number);
  }
}

// Without background the background colour (entry 0) prints as paper and
// the first white entry from the top takes the background's colour.
void backgroundRule(const DriverContext& ctx, ColourMap& map, size_t highest) {
  if (ctx.get(dv::background) != 0) return;
  uint8_t saved = map[0];
  map[0] = kShadeWhite;
  for (size_t i = highest; i >= 1; --i) {
    if (map[i] == kShadeWhite || map[i] == kShadeWhite64) {
      map[i] = saved;
      return;
    }
  }
}

ColourMap cga4Colour(const DriverContext& ctx) {
  ColourMap map{};
  uint16_t row = uint16_t(4 * (ctx.get(dv::cgaPaletteIndex) & 7));
  map[0] = uint8_t(kShadeIrgb + (ctx.get(dv::colourSelect) & 0x0F));
  for (uint16_t v = 1; v < 4; ++v) {
    map[v] = uint8_t(kShadeIrgb + (ctx.data.byteAt(dv::cgaPaletteTable, uint16_t(row + v)) & 0x0F));
  }
  egaRemap(ctx, map, 4);
  backgroundRule(ctx, map, 3);
  return repeated(map.data(), 4);
}

ColourMap cga2Colour(const DriverContext& ctx) {
  ColourMap map{};
  map[0] = kShadeIrgb;
  map[1] = uint8_t(kShadeIrgb + (ctx.get(dv::colourSelect) & 0x0F));
  egaRemap(ctx, map, 2);
  backgroundRule(ctx, map, 1);
  return repeated(map.data(), 2);
}

ColourMap ega16Colour(const DriverContext& ctx) {
  ColourMap map{};
  for (size_t i = 0; i < 16; ++i) map[i] = uint8_t(kShadeIrgb + i);
  egaRemap(ctx, map, 16);
  backgroundRule(ctx, map, 15);
  return map;
}

ColourMap ega16Gray(bool background) {
  ColourMap map{};
  for (size_t i = 0; i < 16; ++i) map[i] = uint8_t(background ? kShadeGrey + i : kShadeGrey + 15 - i);
  return map;
}

}  // namespace

ColourMap buildColourMap(const DriverContext& ctx, ColourMapBuilder builder) {
  bool background = ctx.get(dv::background) != 0;
  switch (builder) {
    case ColourMapBuilder::Hercules:
      return fixedMap(background, {0x55, 0x5F}, {0x5F, 0x55}, 2);
    case ColourMapBuilder::EgaMono:
      return fixedMap(background, {0x50, 0x55, 0x50, 0x55, 0x55, 0x5F, 0x55, 0x5F},
                      {0x5F, 0x55, 0x5F, 0x55, 0x55, 0x50, 0x55, 0x50}, 8);
    case ColourMapBuilder::Cga4Gray:
      return fixedMap(background, {0x55, 0x59, 0x5E, 0x5F}, {0x5F, 0x5E, 0x59, 0x55}, 4);
    case ColourMapBuilder::Cga2Gray:
      return fixedMap(background, {0x55, 0x5F}, {0x5F, 0x55}, 2);
    case ColourMapBuilder::Ega16Gray: return ega16Gray(background);
    case ColourMapBuilder::Cga4Colour: return cga4Colour(ctx);
    case ColourMapBuilder::Cga2Colour: return cga2Colour(ctx);
    case ColourMapBuilder::Ega16Colour: return ega16Colour(ctx);
    case ColourMapBuilder::None: break;
  }
  // An unknown builder number prints everything as paper.
  ColourMap paper{};
  paper.fill(kShadeWhite);
  return paper;
}

void loadColourMap(const DriverContext& ctx, ColourMapBuilder builder) {
  ColourMap map = buildColourMap(ctx, builder);
  for (uint16_t i = 0; i < map.size(); ++i) ctx.data.setByteAt(dv::colourMap, i, map[i]);
}

ColourMap currentColourMap(const DriverContext& ctx) {
  ColourMap map{};
  for (uint16_t i = 0; i < map.size(); ++i) map[i] = ctx.data.byteAt(dv::colourMap, i);
  return map;
}

}  // namespace dumpo
