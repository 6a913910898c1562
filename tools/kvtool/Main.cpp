/*
 * Copies the arguments after argv[0] into strings and returns RunKvtool's exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/kvtool/Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kvt::kvtool::RunKvtool(args, std::cout, std::cerr);
}
