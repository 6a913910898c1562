#pragma once
// Runs a built program as a user would: arguments passed as given, no shell in between, standard
// output and error captured.

#include <map>
#include <string>
#include <vector>

namespace kvt::test {

struct TRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Variables in env replace (or add to) the test's own environment for the child.
TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {});

std::string Slurp(const std::string& fileName);
void Spit(const std::string& fileName, const std::string& text);

}  // namespace kvt::test
