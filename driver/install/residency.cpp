#include "driver/install/residency.h"

#include "driver/core/layout.h"

namespace dumpo {

bool signatureAt(pc::Machine& m, pc::FarPtr entry) {
  for (uint16_t i = 0; i < sizeof kSignature; ++i) {
    if (m.read8(entry.segment, uint16_t(entry.offset + 2 + i)) != uint8_t(kSignature[i])) return false;
  }
  return true;
}

}  // namespace dumpo
