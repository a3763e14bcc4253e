// Upper-case hexadecimal figures as the PC's messages and the transcript
// show them: "0F", "B800".
#pragma once

#include <cstdint>
#include <string>

namespace pc {

inline std::string hexDigits(uint32_t v, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) out[size_t(i)] = kDigits[v & 15];
  return out;
}
inline std::string hex2(unsigned v) { return hexDigits(v & 0xFFu, 2); }
inline std::string hex4(unsigned v) { return hexDigits(v & 0xFFFFu, 4); }

}  // namespace pc
