// Parameter blocks in the data segment, and the graphic parameter table
// of the job: four entries per mode, the block offset or 0.
#include "driver/render/graphic_params.h"

#include <utility>
#include <vector>

namespace dumpo {

namespace {

constexpr uint8_t kModeNumbers = 0x13;
constexpr uint8_t kSizeChoices = 4;

// Writes and reads the fields in order, advancing through the block.
class BlockCursor {
 public:
  BlockCursor(const DriverContext& ctx, uint16_t offset) : ctx_(ctx), at_(offset) {}
  void byte(uint8_t v) { ctx_.data.setByteAt(at_++, v); }
  void word(uint16_t v) {
    ctx_.data.setWordAt(at_, v);
    at_ = uint16_t(at_ + 2);
  }
  uint8_t byte() { return ctx_.data.byteAt(at_++); }
  uint16_t word() {
    uint16_t v = ctx_.data.wordAt(at_);
    at_ = uint16_t(at_ + 2);
    return v;
  }

 private:
  const DriverContext& ctx_;
  uint16_t at_;
};

}  // namespace

void writeGraphicParams(const DriverContext& ctx, uint16_t offset, const GraphicParams& p) {
  BlockCursor c(ctx, offset);
  c.word(p.width);
  c.word(p.height);
  c.word(uint16_t(p.direction));
  c.byte(p.hasColours);
  c.byte(p.density);
  for (uint16_t w : {p.dotColumns, p.columnRepeat, p.stretchRunA, p.stretchExtraA, p.stretchRunB,
                     p.stretchExtraB, p.dotRows, p.rowCopies, p.copyGap, p.rowGap}) {
    c.word(w);
  }
  c.byte(p.bandMode);
  c.byte(uint8_t(p.grayMap));
  c.byte(uint8_t(p.colourMap));
}

GraphicParams readGraphicParams(const DriverContext& ctx, uint16_t offset) {
  BlockCursor c(ctx, offset);
  GraphicParams p{};
  p.width = c.word();
  p.height = c.word();
  p.direction = int16_t(c.word());
  p.hasColours = c.byte();
  p.density = c.byte();
  for (uint16_t* w : {&p.dotColumns, &p.columnRepeat, &p.stretchRunA, &p.stretchExtraA, &p.stretchRunB,
                      &p.stretchExtraB, &p.dotRows, &p.rowCopies, &p.copyGap, &p.rowGap}) {
    *w = c.word();
  }
  p.bandMode = c.byte();
  p.grayMap = ColourMapBuilder(c.byte());
  p.colourMap = ColourMapBuilder(c.byte());
  return p;
}

void loadGraphicParamTable(const DriverContext& ctx) {
  // Shared blocks (modes 4/5, 11h/12h) are written once.
  std::vector<std::pair<const GraphicParams*, uint16_t>> written;
  uint16_t next = dv::graphicParamBlocks.offset;
  const uint16_t end = uint16_t(dv::graphicParamBlocks.offset + dv::graphicParamBlocks.size);
  for (uint8_t mode = 0; mode < kModeNumbers; ++mode) {
    for (uint8_t size = 0; size < kSizeChoices; ++size) {
      const GraphicParams* block = graphicBlock(ctx.profile.kind, mode, size);
      uint16_t offset = 0;
      if (block) {
        for (const auto& [b, at] : written) {
          if (b == block) offset = at;
        }
        if (offset == 0 && uint16_t(next + kGraphicParamsSize) <= end) {
          offset = next;
          writeGraphicParams(ctx, offset, *block);
          written.emplace_back(block, offset);
          next = uint16_t(next + kGraphicParamsSize);
        }
      }
      ctx.data.setWordAt(uint16_t(dv::graphicParamTable.offset + 2 * (kSizeChoices * mode + size)), offset);
    }
  }
}

}  // namespace dumpo
