// Each display card's registers as programs reach them, through its ports,
// and the state a mode set of the video BIOS leaves the cards in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/guest/video_ports.h"
#include "platform/machine.h"
#include "platform/video/video_bios.h"
#include "platform/video/video_hardware.h"

namespace pc {
namespace {

namespace vp = video_ports;
using K = AdapterKind;

// The board alone, its cards mapped, no BIOS: registers as the card
// powers on.
struct Board {
  explicit Board(std::vector<AdapterKind> adapters) : hw(m, VideoConfig{std::move(adapters), 256, false}) {
    hw.attach();
  }
  Machine m;
  VideoHardware hw;
};

// The board with its video BIOS powered on, as the PC starts it.
struct BiosBoard : Board {
  explicit BiosBoard(std::vector<AdapterKind> adapters) : Board(adapters), bios(m, hw, false) {
    bool mono = adapters.front() == K::Mda || adapters.front() == K::Hgc || adapters.front() == K::HgcPlus ||
                adapters.front() == K::EgaMono;
    m.write16(0x0410, mono ? 0x30 : 0x20);
    bios.powerOn();
  }
  void setMode(uint8_t mode) {
    Regs r;
    r.ax = mode;
    m.intr(0x10, r);
  }
  uint8_t crtcRegister(uint16_t indexPort, uint8_t reg) {
    m.out(indexPort, reg);
    return m.in(uint16_t(indexPort + 1));
  }
  VideoBios bios;
};

struct PortWrite {
  uint16_t port;
  uint8_t value;
};

void writeAll(Machine& m, const std::vector<PortWrite>& writes) {
  for (const PortWrite& w : writes) m.out(w.port, w.value);
}

template <class View>
struct RegisterCase {
  std::string name;
  std::vector<PortWrite> writes;
  std::function<void(const View&)> check;
};

// ---- MDA ------------------------------------------------------------------------

TEST(VideoMdaRegisters, WritesThroughThePortsShowInTheCardsView) {
  using View = MdaCard::View;
  const RegisterCase<View> cases[] = {
      {"start address through 3B4h/3B5h",
       {{0x3B4, 0x0C}, {0x3B5, 0x12}, {0x3B4, 0x0D}, {0x3B5, 0x34}},
       [](const View& v) { EXPECT_EQ(v.crtc.startAddress, 0x1234); }},
      {"cursor address through the mirror at 3B0h/3B1h",
       {{0x3B0, 0x0E}, {0x3B1, 0x05}, {0x3B2, 0x0F}, {0x3B3, 0x50}},
       [](const View& v) { EXPECT_EQ(v.crtc.cursorAddress, 0x0550); }},
      {"cursor shape",
       {{0x3B6, 0x0A}, {0x3B7, 0x2B}, {0x3B4, 0x0B}, {0x3B5, 0x0C}},
       [](const View& v) {
         EXPECT_EQ(v.crtc.cursorStart, 0x2B);
         EXPECT_EQ(v.crtc.cursorEnd, 0x0C);
       }},
      {"mode control: video on and blink",
       {{0x3B8, 0x29}},
       [](const View& v) {
         EXPECT_TRUE(v.videoEnabled);
         EXPECT_TRUE(v.blink);
       }},
      {"mode control: video off, no blink",
       {{0x3B8, 0x29}, {0x3B8, 0x01}},
       [](const View& v) {
         EXPECT_FALSE(v.videoEnabled);
         EXPECT_FALSE(v.blink);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board({K::Mda});
    writeAll(board.m, c.writes);
    c.check(board.hw.mda()->view());
    EXPECT_EQ(board.m.in(vp::kMonoStatus), 0xF0);
    EXPECT_EQ(board.m.in(vp::kMonoModeControl), 0xFF);  // write-only
  }
}

// ---- Hercules ---------------------------------------------------------------------

TEST(VideoHerculesRegisters, GraphicsAndPageOneTakeEffectOnlyWhereTheConfigurationAllows) {
  using View = HerculesCard::View;
  const RegisterCase<View> cases[] = {
      {"graphics refused without the configuration",
       {{0x3B8, 0x8A}},
       [](const View& v) {
         EXPECT_FALSE(v.graphics);
         EXPECT_FALSE(v.secondPage);
         EXPECT_TRUE(v.videoEnabled);
       }},
      {"graphics allowed, page 1 not",
       {{0x3BF, 0x01}, {0x3B8, 0x8A}},
       [](const View& v) {
         EXPECT_TRUE(v.graphics);
         EXPECT_FALSE(v.secondPage);
         EXPECT_FALSE(v.upperHalfOn);
       }},
      {"graphics and page 1 allowed",
       {{0x3BF, 0x03}, {0x3B8, 0x8A}},
       [](const View& v) {
         EXPECT_TRUE(v.graphics);
         EXPECT_TRUE(v.secondPage);
         EXPECT_TRUE(v.upperHalfOn);
       }},
      {"the configuration is checked when the mode is written",
       {{0x3BF, 0x03}, {0x3B8, 0x8A}, {0x3BF, 0x00}},
       [](const View& v) {
         EXPECT_TRUE(v.graphics);
         EXPECT_TRUE(v.secondPage);
         EXPECT_FALSE(v.upperHalfOn);
       }},
      {"back to text",
       {{0x3BF, 0x03}, {0x3B8, 0x8A}, {0x3B8, 0x28}},
       [](const View& v) {
         EXPECT_FALSE(v.graphics);
         EXPECT_FALSE(v.secondPage);
       }},
      {"the controller as on the MDA",
       {{0x3B4, 0x0C}, {0x3B5, 0x08}, {0x3B4, 0x0D}, {0x3B5, 0x00}},
       [](const View& v) { EXPECT_EQ(v.crtc.startAddress, 0x0800); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board({K::Hgc});
    writeAll(board.m, c.writes);
    c.check(board.hw.herculesCard()->view());
  }
}

TEST(VideoHerculesRegisters, StatusBitsFourToSixNameTheModel) {
  const std::pair<AdapterKind, uint8_t> cases[] = {{K::Hgc, 0x00}, {K::HgcPlus, 0x10}};
  for (const auto& [kind, id] : cases) {
    Board board({kind});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(board.m.in(vp::kMonoStatus) & 0x70, id) << int(kind);
  }
}

// ---- CGA ----------------------------------------------------------------------------

TEST(VideoCgaRegisters, WritesThroughThePortsShowInTheCardsView) {
  using View = CgaCard::View;
  const RegisterCase<View> cases[] = {
      {"mode control: 80 x 25 text with blink",
       {{0x3D8, 0x29}},
       [](const View& v) {
         EXPECT_FALSE(v.colours.graphics());
         EXPECT_TRUE(v.colours.eightyColumns());
         EXPECT_TRUE(v.colours.blink());
       }},
      {"mode control: 640 x 200 graphics",
       {{0x3D8, 0x1E}},
       [](const View& v) {
         EXPECT_TRUE(v.colours.graphics());
         EXPECT_FALSE(v.colours.eightyColumns());
         EXPECT_FALSE(v.colours.blink());
         EXPECT_EQ(v.colours.modeControl, 0x1E);
       }},
      {"colour select", {{0x3D9, 0x3F}}, [](const View& v) { EXPECT_EQ(v.colours.colourSelect, 0x3F); }},
      {"start and cursor address",
       {{0x3D4, 0x0C}, {0x3D5, 0x04}, {0x3D4, 0x0D}, {0x3D5, 0x00}, {0x3D0, 0x0E}, {0x3D1, 0x04}, {0x3D2, 0x0F},
        {0x3D3, 0x10}},
       [](const View& v) {
         EXPECT_EQ(v.crtc.startAddress, 0x0400);
         EXPECT_EQ(v.crtc.cursorAddress, 0x0410);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board({K::Cga});
    writeAll(board.m, c.writes);
    c.check(board.hw.cga()->view());
    EXPECT_EQ(board.m.in(vp::kColourModeControl), 0xFF);  // write-only
    EXPECT_EQ(board.m.in(vp::kColourSelect), 0xFF);
  }
}

// ---- EGA ----------------------------------------------------------------------------

struct EgaCase {
  std::string name;
  AdapterKind kind;
  std::vector<PortWrite> writes;
  std::function<void(const EgaCard::View&)> check;
};

// 350 lines: vertical display end 15Dh, bit 8 in the overflow register.
const std::vector<PortWrite> k350Lines = {{0x3D4, 0x12}, {0x3D5, 0x5D}, {0x3D4, 0x07}, {0x3D5, 0x1F}};

std::vector<PortWrite> operator+(std::vector<PortWrite> a, const std::vector<PortWrite>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(VideoEgaRegisters, WritesThroughThePortsShowInTheCardsView) {
  using View = EgaCard::View;
  const EgaCase cases[] = {
      {"a palette register after the status read",
       K::EgaColour,
       {{0x3C0, 0x05}, {0x3C0, 0x3F}},
       [](const View& v) { EXPECT_EQ(v.palette[5], 0x3F); }},
      {"a status read sets the attribute controller back to an index",
       K::EgaColour,
       {{0x3C0, 0x01}, {0x3DA, 0}, {0x3C0, 0x02}, {0x3C0, 0x15}},
       [](const View& v) {
         EXPECT_EQ(v.palette[1], 0x00);
         EXPECT_EQ(v.palette[2], 0x15);
       }},
      {"attribute mode control bit 3: blink",
       K::EgaColour,
       {{0x3C0, 0x10}, {0x3C0, 0x08}},
       [](const View& v) { EXPECT_TRUE(v.blink); }},
      {"misc output", K::EgaColour, {{0x3C2, 0xA7}}, [](const View& v) { EXPECT_EQ(v.miscOutput, 0xA7); }},
      {"graphics controller: planar graphics at A0000h",
       K::EgaColour,
       {{0x3CE, 0x06}, {0x3CF, 0x05}},
       [](const View& v) {
         EXPECT_TRUE(v.graphics);
         EXPECT_TRUE(v.planar);
       }},
      {"graphics controller: the CGA-compatible buffer at B8000h",
       K::EgaColour,
       {{0x3CE, 0x06}, {0x3CF, 0x0F}},
       [](const View& v) {
         EXPECT_TRUE(v.graphics);
         EXPECT_FALSE(v.planar);
       }},
      {"graphics controller: text", K::EgaColour, {{0x3CE, 0x06}, {0x3CF, 0x0E}},
       [](const View& v) { EXPECT_FALSE(v.graphics); }},
      {"sequencer: the halved dot clock gives 320 dots",
       K::EgaColour,
       {{0x3C4, 0x01}, {0x3C5, 0x0B}},
       [](const View& v) { EXPECT_EQ(v.width, 320); }},
      {"controller: 40 columns of 14 rows",
       K::EgaColour,
       {{0x3D4, 0x01}, {0x3D5, 0x27}, {0x3D4, 0x09}, {0x3D5, 0x0D}},
       [](const View& v) {
         EXPECT_EQ(v.columns, 40);
         EXPECT_EQ(v.cellHeight, 14);
       }},
      {"350 lines on the enhanced display bring 64 colours",
       K::Ega64,
       k350Lines,
       [](const View& v) {
         EXPECT_EQ(v.lines, 350);
         EXPECT_TRUE(v.sixtyFourColours);
       }},
      {"350 lines on the standard display stay at 16 colours",
       K::EgaColour,
       k350Lines,
       [](const View& v) {
         EXPECT_EQ(v.lines, 350);
         EXPECT_FALSE(v.sixtyFourColours);
       }},
      {"200 lines on the enhanced display",
       K::Ega64,
       k350Lines + std::vector<PortWrite>{{0x3D4, 0x12}, {0x3D5, 0xC7}, {0x3D4, 0x07}, {0x3D5, 0x11}},
       [](const View& v) {
         EXPECT_EQ(v.lines, 200);
         EXPECT_FALSE(v.sixtyFourColours);
       }},
      {"the CGA pair the CGA-compatible modes are shown in",
       K::EgaColour,
       {{0x3D8, 0x2E}, {0x3D9, 0x25}},
       [](const View& v) {
         EXPECT_EQ(v.cgaColours.modeControl, 0x2E);
         EXPECT_EQ(v.cgaColours.colourSelect, 0x25);
       }},
      {"on the mono display the controller answers at 3B4h",
       K::EgaMono,
       {{0x3B4, 0x0C}, {0x3B5, 0x40}, {0x3D4, 0x0D}, {0x3D5, 0x77}},
       [](const View& v) { EXPECT_EQ(v.crtc.startAddress, 0x4000); }},
      {"on the mono display 3BAh resets the attribute controller",
       K::EgaMono,
       {{0x3C0, 0x03}, {0x3BA, 0}, {0x3C0, 0x04}, {0x3C0, 0x18}},
       [](const View& v) {
         EXPECT_EQ(v.palette[3], 0x00);
         EXPECT_EQ(v.palette[4], 0x18);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board({c.kind});
    board.m.in(c.kind == K::EgaMono ? vp::kMonoStatus : vp::kColourStatus);
    for (const PortWrite& w : c.writes) {
      if (w.port == vp::kColourStatus || w.port == vp::kMonoStatus) {
        board.m.in(w.port);
      } else {
        board.m.out(w.port, w.value);
      }
    }
    c.check(board.hw.ega()->view());
  }
}

TEST(VideoEgaRegisters, SequencerAndGraphicsControllerReadBackThroughTheirDataPorts) {
  Board board({K::EgaColour});
  board.m.out(vp::kSequencerIndex, 0x0A);  // the index has three bits
  board.m.out(vp::kSequencerData, 0x07);
  board.m.out(vp::kGraphicsIndex, 0x13);   // and four here
  board.m.out(vp::kGraphicsData, 0x5A);
  EXPECT_EQ(board.m.in(vp::kSequencerIndex), 0x02);
  EXPECT_EQ(board.m.in(vp::kSequencerData), 0x07);
  EXPECT_EQ(board.m.in(vp::kGraphicsIndex), 0x03);
  EXPECT_EQ(board.m.in(vp::kGraphicsData), 0x5A);
  EXPECT_EQ(board.hw.ega()->planes().sequencer(sequencer_regs::kMapMask), 0x07);
  EXPECT_EQ(board.hw.ega()->planes().graphics(graphics_regs::kDataRotate), 0x5A);
}

// ---- what a mode set leaves in the cards -----------------------------------------

TEST(VideoBiosProgramsTheCards, CgaAndMonochromeModesLeaveTheRegistersOfTheMode) {
  struct Case {
    std::string name;
    std::vector<AdapterKind> adapters;
    uint8_t mode;
    uint8_t modeControl;
    uint8_t colourSelect;
    uint8_t horizontalDisplayed;  // CRTC register 1, read back through the port
    uint8_t cursorStart, cursorEnd;
  };
  const Case cases[] = {
      {"cga 40 x 25", {K::Cga}, 0x01, 0x28, 0x30, 40, 0x06, 0x07},
      {"cga 80 x 25", {K::Cga}, 0x03, 0x29, 0x30, 80, 0x06, 0x07},
      {"cga 320 x 200", {K::Cga}, 0x05, 0x2E, 0x30, 40, 0x20, 0x00},
      {"cga 640 x 200", {K::Cga}, 0x06, 0x1E, 0x3F, 40, 0x20, 0x00},
      {"mda", {K::Mda}, 0x07, 0x29, 0, 80, 0x0B, 0x0C},
      {"hercules", {K::Hgc}, 0x07, 0x29, 0, 80, 0x0B, 0x0C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BiosBoard board(c.adapters);
    board.setMode(c.mode);
    bool mono = c.mode == 7;
    CrtcView crtc = board.hw.crtcView(mono);
    EXPECT_EQ(crtc.startAddress, 0);
    EXPECT_EQ(crtc.cursorAddress, 0);
    EXPECT_EQ(crtc.cursorStart, c.cursorStart);
    EXPECT_EQ(crtc.cursorEnd, c.cursorEnd);
    EXPECT_EQ(board.crtcRegister(mono ? vp::kMonoCrtcIndex : vp::kColourCrtcIndex, 1), c.horizontalDisplayed);
    if (const CgaCard* cga = board.hw.cga()) {
      EXPECT_EQ(cga->view().colours.modeControl, c.modeControl);
      EXPECT_EQ(cga->view().colours.colourSelect, c.colourSelect);
    }
    if (const MdaCard* mda = board.hw.mda()) {
      EXPECT_TRUE(mda->view().videoEnabled);
      EXPECT_TRUE(mda->view().blink);
    }
  }
}

TEST(VideoBiosProgramsTheCards, ModeSevenTakesTheHerculesCardOutOfGraphics) {
  BiosBoard board({K::Hgc});
  writeAll(board.m, {{0x3BF, 0x03}, {0x3B8, 0x8A}});
  board.m.write8(0xB8000, 0x5A);
  ASSERT_TRUE(board.hw.herculesCard()->view().graphics);
  board.setMode(7);
  HerculesCard::View v = board.hw.herculesCard()->view();
  EXPECT_FALSE(v.graphics);
  EXPECT_FALSE(v.secondPage);
  EXPECT_FALSE(v.upperHalfOn);
  EXPECT_TRUE(v.videoEnabled);
  EXPECT_EQ(board.m.read8(0xB8000), 0xFF);  // the upper 32 KB no longer answers
}

TEST(VideoBiosProgramsTheCards, EgaModesLeaveTheDisplayTheModeDescribes) {
  struct Case {
    std::string name;
    AdapterKind kind;
    uint8_t mode;
    bool graphics, planar;
    int width, lines, columns, cellHeight;
    bool sixtyFour;
  };
  const Case cases[] = {
      {"40 x 25 standard", K::EgaColour, 0x01, false, false, 320, 200, 40, 8, false},
      {"80 x 25 standard", K::EgaColour, 0x03, false, false, 640, 200, 80, 8, false},
      {"80 x 25 enhanced", K::Ega64, 0x03, false, false, 640, 350, 80, 14, true},
      {"cga 320 x 200", K::Ega64, 0x04, true, false, 320, 200, 40, 2, false},
      {"cga 640 x 200", K::EgaColour, 0x06, true, false, 640, 200, 80, 2, false},
      {"320 x 200", K::EgaColour, 0x0D, true, true, 320, 200, 40, 1, false},
      {"640 x 200", K::Ega64, 0x0E, true, true, 640, 200, 80, 1, false},
      {"640 x 350", K::Ega64, 0x10, true, true, 640, 350, 80, 1, true},
      {"640 x 350 standard", K::EgaColour, 0x10, true, true, 640, 350, 80, 1, false},
      {"mono text", K::EgaMono, 0x07, false, false, 640, 350, 80, 14, false},
      {"mono 640 x 350", K::EgaMono, 0x0F, true, true, 640, 350, 80, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BiosBoard board({c.kind});
    board.setMode(c.mode);
    EgaCard::View v = board.hw.ega()->view();
    EXPECT_EQ(v.graphics, c.graphics);
    EXPECT_EQ(v.planar, c.planar);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.lines, c.lines);
    EXPECT_EQ(v.columns, c.columns);
    EXPECT_EQ(v.cellHeight, c.cellHeight);
    EXPECT_EQ(v.sixtyFourColours, c.sixtyFour);
    EXPECT_EQ(v.crtc.startAddress, 0);
    // Every plane open to the CPU, as programs expect after a mode set.
    EXPECT_EQ(board.hw.ega()->planes().sequencer(sequencer_regs::kMapMask), 0x0F);
    EXPECT_EQ(board.hw.ega()->planes().graphics(graphics_regs::kBitMask), 0xFF);
    EXPECT_EQ(board.hw.ega()->planes().graphics(graphics_regs::kMode) & 0x0F, 0);
  }
}

TEST(VideoBiosProgramsTheCards, EgaPaletteFunctionsReachThePaletteRegisters) {
  BiosBoard board({K::Ega64});
  board.setMode(0x10);
  EXPECT_EQ(board.hw.ega()->view().palette[6], 0x14);  // the enhanced display's brown
  Regs r;
  r.ax = 0x1000;
  r.bx = 0x2A06;  // register 6 = 2Ah
  board.m.intr(0x10, r);
  EXPECT_EQ(board.hw.ega()->view().palette[6], 0x2A);
  r.ax = 0x1003;
  r.bx = 0x0001;  // blink on
  board.m.intr(0x10, r);
  EXPECT_TRUE(board.hw.ega()->view().blink);
}

TEST(VideoBiosProgramsTheCards, CgaPaletteFunctionReachesTheColourSelect) {
  for (AdapterKind kind : {K::Cga, K::EgaColour}) {
    BiosBoard board({kind});
    board.setMode(4);
    Regs r;
    r.ax = 0x0B00;
    r.bx = 0x0101;  // palette 1
    board.m.intr(0x10, r);
    r.ax = 0x0B00;
    r.bx = 0x0012;  // background 2, intensity
    board.m.intr(0x10, r);
    uint8_t select = kind == K::Cga ? board.hw.cga()->view().colours.colourSelect
                                    : board.hw.ega()->view().cgaColours.colourSelect;
    EXPECT_EQ(select, 0x32) << int(kind);
  }
}

// Stands in for a card at its ports and notes what reaches them.
struct PortTap : PortDevice {
  uint8_t in(uint16_t) override { return 0xFF; }
  void out(uint16_t port, uint8_t value) override { writes.push_back({port, value}); }
  std::vector<std::pair<uint16_t, uint8_t>> writes;
};

// The BIOS reaches the card only through the machine's ports: whatever
// stands at the port sees the mode set, and each access takes its time.
TEST(VideoBiosProgramsTheCards, ThroughTheMachinesPortsAtTheirCost) {
  struct Case {
    std::string name;
    std::vector<AdapterKind> adapters;
    uint8_t mode;
    uint16_t modeControlPort;
    uint8_t modeControl;
  };
  const Case cases[] = {
      {"cga", {K::Cga}, 0x04, vp::kColourModeControl, 0x2A},
      {"mda", {K::Mda}, 0x07, vp::kMonoModeControl, 0x29},
      {"hercules", {K::Hgc}, 0x07, vp::kMonoModeControl, 0x29},
      {"ega", {K::EgaColour}, 0x06, vp::kColourModeControl, 0x1E},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BiosBoard board(c.adapters);
    PortTap tap;
    board.m.mapPorts(c.modeControlPort, c.modeControlPort, &tap);
    board.m.cli();
    VirtualTime before = board.m.now();
    board.setMode(c.mode);
    ASSERT_FALSE(tap.writes.empty());
    EXPECT_EQ(tap.writes.back(), std::make_pair(c.modeControlPort, c.modeControl));
    EXPECT_GT(board.m.now() - before, kInterruptCallCost + 20 * kPortAccessCost);
  }
}

}  // namespace
}  // namespace pc
