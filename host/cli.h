// The command line of dumpo-pc.
#pragma once

#include <functional>
#include <ostream>

namespace host {

int runCli(int argc, char** argv);

// Runs `program` so that no error leaves it: whatever it throws becomes a
// message on `errors` and exit code 1.
int runGuarded(const std::function<int()>& program, std::ostream& errors);

}  // namespace host
