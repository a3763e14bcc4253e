// The driver's own EGA save-pointer table and palette area: installed
// when the BIOS table has no palette save area, taken out on removal.
#pragma once

#include "driver/core/context.h"
#include "driver/install/install_context.h"

namespace dumpo {

void installEgaSaveArea(InstallContext& ic);

// What removal does with the save pointer, decided before anything is
// changed.
enum class EgaRemoval { Untouched, Restore, Refuse };
EgaRemoval egaRemovalCheck(const DriverContext& resident);
void restoreEgaSavePointer(const DriverContext& resident);

}  // namespace dumpo
