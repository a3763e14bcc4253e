#include "host/cli.h"

namespace host {
int runCli(int, char**) { return 0; }
}  // namespace host
