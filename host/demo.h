// The built-in demo session.
#pragma once

namespace host {

extern const char* const kDemoScript;

}  // namespace host
