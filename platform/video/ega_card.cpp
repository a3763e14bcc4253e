#include "platform/video/ega_card.h"

#include "platform/video/display_timing.h"

namespace pc {
namespace {

namespace vp = video_ports;
namespace cr = crtc_regs;

// Switch settings the EGA reports for each display.
uint8_t switchesFor(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::EgaMono: return 0x0B;
    case AdapterKind::Ega64: return 0x09;
    default: return 0x08;
  }
}

}  // namespace

EgaCard::EgaCard(const Machine& clock, AdapterKind kind, int memoryKb)
    : clock_(clock), kind_(kind), memoryKb_(memoryKb), switches_(switchesFor(kind)) {
  planes_.resetRegisters();
}

uint8_t EgaCard::in(uint16_t port) {
  if (isDisplayPort(port)) return displayIn(port);
  switch (port) {
    case vp::kSequencerIndex: return sequencerIndex_;
    case vp::kSequencerData: return planes_.sequencer(sequencerIndex_);
    case vp::kGraphicsIndex: return graphicsIndex_;
    case vp::kGraphicsData: return planes_.graphics(graphicsIndex_);
    default: return 0xFF;
  }
}

void EgaCard::out(uint16_t port, uint8_t value) {
  if (isDisplayPort(port)) return displayOut(port, value);
  switch (port) {
    case vp::kAttribute: attributeWrite(value); return;
    case vp::kMiscOutput: miscOutput_ = value; return;
    case vp::kSequencerIndex: sequencerIndex_ = uint8_t(value & 7); return;
    case vp::kSequencerData: planes_.setSequencer(sequencerIndex_, value); return;
    case vp::kGraphicsIndex: graphicsIndex_ = uint8_t(value & 15); return;
    case vp::kGraphicsData: planes_.setGraphics(graphicsIndex_, value); return;
    default: return;
  }
}

namespace {

EgaCard& card(void* device) { return *static_cast<EgaCard*>(device); }
uint8_t cardIn(void* device, uint16_t port) { return card(device).in(port); }

}  // namespace

PortHandler EgaCard::handlerFor(uint16_t port) {
  using Out = void (*)(void*, uint16_t, uint8_t);
  Out write = nullptr;
  switch (port) {
    case vp::kSequencerIndex:
      write = [](void* c, uint16_t, uint8_t v) { card(c).sequencerIndex_ = uint8_t(v & 7); };
      break;
    case vp::kSequencerData:
      write = [](void* c, uint16_t, uint8_t v) { card(c).planes_.setSequencer(card(c).sequencerIndex_, v); };
      break;
    case vp::kGraphicsIndex:
      write = [](void* c, uint16_t, uint8_t v) { card(c).graphicsIndex_ = uint8_t(v & 15); };
      break;
    case vp::kGraphicsData:
      write = [](void* c, uint16_t, uint8_t v) { card(c).planes_.setGraphics(card(c).graphicsIndex_, v); };
      break;
    default: return {};
  }
  return PortHandler{&cardIn, write, this};
}

// The CRT controller and the status port, at 3Bxh or 3Dxh.
uint8_t EgaCard::displayIn(uint16_t port) {
  if (isCrtcIndexPort(port)) return crtc_.readIndex();
  if (isCrtcDataPort(port)) return crtc_.readData();
  if ((port & 0x0F) != (vp::kColourStatus & 0x0F)) return 0xFF;
  attrExpectsIndex_ = true;
  return onMonoDisplay() ? kSteadyMonoStatus : colourDisplayStatus(clock_.now());
}

void EgaCard::displayOut(uint16_t port, uint8_t value) {
  if (isCrtcIndexPort(port)) {
    crtc_.writeIndex(value);
  } else if (isCrtcDataPort(port)) {
    crtc_.writeData(value);
  } else if (port == vp::kColourModeControl) {
    cgaColours_.modeControl = value;
  } else if (port == vp::kColourSelect) {
    cgaColours_.colourSelect = value;
  }
}

void EgaCard::attributeWrite(uint8_t value) {
  if (attrExpectsIndex_) {
    attrIndex_ = uint8_t(value & 0x1F);
  } else if (attrIndex_ < attr_.size()) {
    attr_[attrIndex_] = value;
  }
  attrExpectsIndex_ = !attrExpectsIndex_;
}

EgaCard::View EgaCard::view() const {
  View v;
  v.crtc = crtc_.view();
  uint8_t misc = planes_.graphics(graphics_regs::kMiscellaneous);
  v.graphics = misc & 0x01;
  v.planar = ((misc >> 2) & 3) == 1;
  v.width = (planes_.sequencer(sequencer_regs::kClockingMode) & 0x08) ? 320 : 640;
  v.lines = (crtc_.reg(cr::kVerticalDisplayEnd) | (crtc_.reg(cr::kOverflow) & 0x02) << 7) + 1;
  v.columns = crtc_.reg(cr::kHorizontalDisplayed) + 1;
  v.cellHeight = (crtc_.reg(cr::kMaxScanLine) & 0x1F) + 1;
  v.sixtyFourColours = kind_ == AdapterKind::Ega64 && v.lines == 350;
  v.blink = attr_[attribute_regs::kModeControl] & 0x08;
  std::copy(attr_.begin(), attr_.begin() + attribute_regs::kPaletteCount, v.palette.begin());
  v.cgaColours = cgaColours_;
  v.miscOutput = miscOutput_;
  return v;
}

}  // namespace pc
