// Finding a resident copy: the signature behind the short jump at the
// print-screen handler's entry.
#pragma once

#include "platform/machine.h"

namespace dumpo {

bool signatureAt(pc::Machine& m, pc::FarPtr entry);

}  // namespace dumpo
