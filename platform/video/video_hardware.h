// The display adapters of one PC as a board: which cards are installed
// (the card on the monochrome display: MDA, Hercules, Hercules-Plus or an
// EGA; the card on the colour display: CGA or an EGA), their memory, and
// the map that puts each card's memory and ports into the machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/machine.h"
#include "platform/video/cga_card.h"
#include "platform/video/ega_card.h"
#include "platform/video/mono_cards.h"
#include "platform/video/text_ram.h"
#include "platform/video/video_system.h"

namespace pc {

// Where pixel row `y` starts in a Hercules graphics page: four banks of
// 8 KB take the rows in turn, 90 bytes (720 dots) a row.
constexpr uint32_t herculesRowOffset(uint32_t y) { return 0x2000u * (y & 3u) + 90u * (y >> 2); }

enum class MonoCard { None, Mda, Hgc, HgcPlus, Ega };
enum class ColourCard { None, Cga, Ega };

class VideoHardware {
 public:
  VideoHardware(Machine& machine, const VideoConfig& config);
  VideoHardware(const VideoHardware&) = delete;
  VideoHardware& operator=(const VideoHardware&) = delete;

  // Maps memory windows and ports into the machine.
  void attach();

  // ---- what is installed ------------------------------------------------
  MonoCard mono = MonoCard::None;
  ColourCard colour = ColourCard::None;
  bool isEgaMono() const { return mono == MonoCard::Ega; }
  bool hercules() const { return mono == MonoCard::Hgc || mono == MonoCard::HgcPlus; }
  // True when the EGA is the card on the monochrome (or the colour) display.
  bool egaDrives(bool monoDisplay) const { return monoDisplay ? isEgaMono() : colour == ColourCard::Ega; }

  // ---- the cards, as the display sees them -------------------------------
  // Each is there only when installed (mda() for an MDA, and so on).
  const MdaCard* mda() const { return mda_ ? &*mda_ : nullptr; }
  const HerculesCard* herculesCard() const { return hercules_ ? &*hercules_ : nullptr; }
  const CgaCard* cga() const { return cga_ ? &*cga_ : nullptr; }
  const EgaCard* ega() const { return ega_ ? &*ega_ : nullptr; }
  // The EGA's planes are memory the BIOS draws in.
  EgaPlanes* egaPlanes() { return ega_ ? &ega_->planes() : nullptr; }
  // The CRT controller of the monochrome or the colour display.
  CrtcView crtcView(bool monoDisplay) const;

  // ---- memory -------------------------------------------------------------
  std::array<uint8_t, 0x10000> monoRam{};  // MDA uses 4 KB, Hercules 64 KB, EGA text 32 KB
  // The text window wraps where the card's memory ends (MDA 4 KB, else 32 KB).
  uint32_t monoTextMask() const { return mono == MonoCard::Mda ? 0x0FFF : 0x7FFF; }
  std::array<uint8_t, 0x8000> colourRam{};  // CGA uses 16 KB, EGA 32 KB at B8000h
  uint32_t colourTextMask() const { return colour == ColourCard::Cga ? 0x3FFF : 0x7FFF; }

 private:
  void install(AdapterKind kind, const VideoConfig& config);
  MemoryDevice* upperWindow();

  Machine& machine_;
  std::optional<MdaCard> mda_;
  std::optional<HerculesCard> hercules_;
  std::optional<CgaCard> cga_;
  std::optional<EgaCard> ega_;
  TextRam monoWindow_;
  TextRam colourWindow_;
  OpenBus openBus_;
};

}  // namespace pc
