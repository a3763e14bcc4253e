// DOS error codes as interrupt 21h returns them in AX with carry set.
#pragma once

#include <cstdint>

namespace pc::dos {

enum DosError : uint16_t {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kArenaTrashed = 7,
  kNotEnoughMemory = 8,
  kInvalidBlock = 9,
  kBadEnvironment = 10,
  kBadFormat = 11,
  kInvalidAccessCode = 12,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kSeekError = 25,
  kFileExists = 80,
};

}  // namespace pc::dos
