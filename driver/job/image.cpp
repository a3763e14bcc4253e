// The driver image as the program file holds it: ResidentVars and the
// handler entries in the code segment, the variable block with its
// defaults and the other subsystems' tables in the data segment.
#include "driver/job/image.h"

#include "driver/job/activation.h"
#include "driver/render/render.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

constexpr uint16_t kParagraph = 16;

// Everything the data segment holds must fit into the data paragraphs of
// each build: the band buffers of the largest build, and the menu's save
// area, which shares the work buffer.
constexpr bool dataFits(const BuildProfile& p) {
  uint32_t size = uint32_t(p.dataParagraphs) * kParagraph;
  uint32_t bands = uint32_t(dv::kWorkBuffer) + 8u * p.bandBufferBytes;
  uint32_t menu = uint32_t(dv::kWorkBuffer) + dv::kMenuSaveAreaSize;
  return bands <= size && menu <= size && dv::kBlockEnd <= dv::cgaPaletteTable.offset;
}
static_assert(dataFits(kProfile24H));
static_assert(dataFits(kProfile24L));
static_assert(dataFits(kProfile9));

// The handler entries stand behind ResidentVars and the senders, and the
// print-screen entry (jump + signature) must not run into the keyboard one.
constexpr bool codeFits(const BuildProfile& p) {
  return p.printScreenEntry >= sender::kSerial1 + 8 && p.printScreenEntry + 2 + sizeof kSignature <= p.keyboardEntry &&
         p.keyboardEntry < uint32_t(p.codeParagraphs) * kParagraph;
}
static_assert(codeFits(kProfile24H));
static_assert(codeFits(kProfile24L));
static_assert(codeFits(kProfile9));

// The variable block defaults that are not 0.
struct ByteDefault {
  ByteField field;
  uint8_t value;
};
constexpr ByteDefault kBlockDefaults[] = {
    {dv::printMode, 2}, {dv::colourPrint, 1},  {dv::formFeed, 3},
    {dv::jobFormFeed, 3}, {dv::directScreen, 1}, {dv::savedKeyboard, 1},
};

// The short jump over the signature field: EB 1A.
constexpr uint8_t kShortJump = 0xEB;
constexpr uint8_t kSignatureFieldSize = sizeof kSignature;  // text and its zero byte

void clearSegment(const SegmentView& view, uint16_t paragraphs) {
  uint32_t size = uint32_t(paragraphs) * kParagraph;
  for (uint32_t i = 0; i < size; ++i) view.machine().write8(pc::linear(view.segment(), 0) + i, 0);
}

void writeHandlerEntries(const DriverContext& ctx) {
  uint16_t at = ctx.profile.printScreenEntry;
  ctx.code.setByteAt(at, kShortJump);
  ctx.code.setByteAt(uint16_t(at + 1), kSignatureFieldSize);
  for (uint16_t i = 0; i < kSignatureFieldSize; ++i) {
    ctx.code.setByteAt(uint16_t(at + 2 + i), uint8_t(kSignature[i]));
  }
}

}  // namespace

ImageSegments imageSegments(const BuildProfile& p, uint16_t psp) {
  uint16_t code = uint16_t(psp + kPrefixParagraphs);
  uint16_t data = uint16_t(code + p.codeParagraphs);
  uint16_t stack = uint16_t(data + p.dataParagraphs);
  return ImageSegments{code, data, stack, uint16_t(stack + p.stackParagraphs)};
}

void loadImageCore(const DriverContext& ctx) {
  ctx.code.set(rv::busy, 1);
  ctx.code.set(rv::hotKeyMask, 0x03);
  for (const ByteDefault& d : kBlockDefaults) ctx.set(d.field, d.value);
  ctx.set(dv::currentSender, sender::kNull);
  writeHandlerEntries(ctx);
}

DriverContext loadDriverImage(pc::Machine& m, const BuildProfile& p, uint16_t psp) {
  ImageSegments s = imageSegments(p, psp);
  SegmentView code(m, s.code);
  SegmentView data(m, s.data);
  clearSegment(code, p.codeParagraphs);
  clearSegment(data, p.dataParagraphs);
  code.set(rv::dataSegment, s.data);
  code.set(rv::codeSegment, s.code);
  code.set(rv::stackSegment, s.stack);
  DriverContext ctx{m, p, code, data};
  loadImageCore(ctx);
  loadImageScreen(ctx);
  loadImageRender(ctx);
  registerHandlers(m, p, s.code);
  return ctx;
}

}  // namespace dumpo
