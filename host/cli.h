// The command line of dumpo-pc.
#pragma once

namespace host {

int runCli(int argc, char** argv);

}  // namespace host
