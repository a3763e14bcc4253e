// DOS file names: drive prefix, backslash-separated components in 8.3
// form. Parsing only; nothing here touches the host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_errors.h"

namespace pc::dos {

struct DosPath {
  bool absolute = false;                // began with a backslash
  std::vector<std::string> components;  // upper case, canonical 8.3 ("FOO." is "FOO")
};

struct ParsedPath {
  DosError error = kOk;
  DosPath path;
};

// Upper-cases a..z only, as DOS does for names.
std::string upperAscii(std::string_view text);

// Splits a name as a program passes it. Refuses other drives than C:,
// host path syntax ("/"), empty components, "." and "..", wildcards,
// characters outside the DOS set and names longer than 8.3 (error 3),
// and device names (error 5). "\" alone (or "C:\") is the root.
ParsedPath parseDosPath(std::string_view name);

// A single component: the canonical upper-case name, or empty when it is
// not a valid 8.3 name.
std::string canonicalComponent(std::string_view component);

bool isDeviceName(std::string_view canonical);

}  // namespace pc::dos
