// The adapter ports and video memory segments screen access works with
// (the BIOS data area places are in platform/guest/bios_data.h).
#pragma once

#include <cstdint>

#include "platform/guest/video_ports.h"

// The ports and registers by the names the cards and the video BIOS use.
namespace dumpo::video_ports {

using pc::video_ports::kGraphicsData;
using pc::video_ports::kGraphicsIndex;
using pc::video_ports::kMonoStatus;
using pc::video_ports::kSequencerData;
using pc::video_ports::kSequencerIndex;

// Graphics controller registers.
inline constexpr uint8_t kDataRotate = pc::graphics_regs::kDataRotate;
inline constexpr uint8_t kReadMapSelect = pc::graphics_regs::kReadMapSelect;
inline constexpr uint8_t kModeRegister = pc::graphics_regs::kMode;
inline constexpr uint8_t kBitMask = pc::graphics_regs::kBitMask;
// Sequencer register.
inline constexpr uint8_t kMapMask = pc::sequencer_regs::kMapMask;

}  // namespace dumpo::video_ports

namespace dumpo::video_segments {

inline constexpr uint16_t kCga = 0xB800;
inline constexpr uint16_t kEga = 0xA000;
inline constexpr uint16_t kMono = 0xB000;

}  // namespace dumpo::video_segments
