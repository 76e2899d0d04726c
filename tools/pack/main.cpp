// findscape-pack: the content build.
#include <iostream>

#include "pack/command_line.h"

int main(int argc, char** argv) { return pack::RunCommandLine(argc, argv, std::cout, std::cerr); }
