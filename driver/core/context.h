// What every part of the resident driver works with: the PC it runs on
// (reached only through interrupts, ports and memory), the build profile,
// and its own resident code and data segments.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/core/held_bytes.h"
#include "driver/core/layout.h"
#include "driver/core/profile.h"
#include "platform/guest/bios_calls.h"
#include "platform/guest/bios_data.h"
#include "platform/machine.h"
#include "platform/regs.h"

namespace dumpo {

struct DriverContext {
  DriverContext(pc::Machine& machine, const BuildProfile& buildProfile, SegmentView codeSegment,
                SegmentView dataSegment)
      : m(machine),
        profile(buildProfile),
        code(codeSegment),
        data(dataSegment),
        currentSender(data, dv::currentSender),
        stackSegment(code, rv::stackSegment),
        lastColumn(data, dv::lastColumn) {}

  pc::Machine& m;
  const BuildProfile& profile;
  SegmentView code;  // resident code segment: ResidentVars
  SegmentView data;  // resident data segment: variable block, tables, buffers
  // The resident words every printer byte reads, reached in place: the
  // context lives for one job, and so does this view of them.
  pc::guest::DirectWord currentSender;
  pc::guest::DirectWord stackSegment;
  // The column a repeat sends again: written for every column sent.
  pc::guest::DirectBytes lastColumn;
  // While a PrinterRun collects them, the bytes the job sends wait here
  // to go out as one run of printer calls.
  mutable HeldBytes* heldBytes = nullptr;

  // A resident copy is found from its code segment: ResidentVars hold
  // the data segment.
  static DriverContext forCodeSegment(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg) {
    SegmentView code(m, codeSeg);
    return DriverContext{m, profile, code, SegmentView(m, code.get(rv::dataSegment))};
  }

  uint8_t get(ByteField f) const { return data.get(f); }
  uint16_t get(WordField f) const { return data.get(f); }
  void set(ByteField f, uint8_t v) const { data.set(f, v); }
  void set(WordField f, uint16_t v) const { data.set(f, v); }

  // The BIOS data area, read and written directly.
  SegmentView biosData() const { return pc::bda::biosData(m); }

  // BIOS calls from the driver's own stack.
  pc::Regs ownStack() const {
    pc::Regs r;
    r.ss = stackSegment.get();
    r.sp = kOwnStackTop;
    return r;
  }
  pc::guest::BiosCaller biosCaller() const { return pc::guest::BiosCaller(m, ownStack()); }
  void bios(uint8_t interrupt, pc::Regs& regs) const { biosCaller().call(interrupt, regs); }
  static constexpr uint16_t kOwnStackTop = 0x01F0;
};

}  // namespace dumpo
