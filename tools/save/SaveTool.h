// mirabloc-save, the save inspector: decodes, encodes and checks stored progress records,
// and shows or edits the records and settings in a data folder's store. The program's
// main() hands its arguments and standard streams to Run; tests call it directly.
//
// Exit status: 0 done, 1 bad input (a record that does not decode, bad JSON, a bad value,
// a missing store or entry), 2 bad usage (unknown command or option, missing argument).
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct SaveToolEnv {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Environment lookup for the default data folder.
    std::function<const char*(const char*)> getenv;
};

class SaveTool {
public:
    // args[0] is the program name.
    static int Run(const std::vector<std::string>& args, SaveToolEnv env);
};
