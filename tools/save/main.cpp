/*
 * Copies argv, program name included, into strings and exits with Run's status.
 */
#include <cstdlib>
#include <iostream>

#include "save/SaveTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return SaveTool::Run(args, {std::cin, std::cout, std::cerr, [](const char* name) { return std::getenv(name); }});
}
