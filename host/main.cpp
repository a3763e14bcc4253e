#include <iostream>

#include "host/cli.h"

int main(int argc, char** argv) {
  return host::runGuarded([&] { return host::runCli(argc, argv); }, std::cerr);
}
