#pragma once
// A program run with its output gathered (the content generator, the bench's timed child):
// the arguments go to it as they are, no shell reads them.
#include <string>
#include <vector>

namespace app {

// Runs argv (argv[0] searched on PATH when it has no '/') and gathers its standard output, and
// its errors too when `withErrors`. `env`, when given, is its whole environment ("NAME=value").
// Returns its exit status, or -1 when it could not be started or did not exit.
int RunCapturing(const std::vector<std::string>& argv, std::string& output, bool withErrors,
                 const std::vector<std::string>* env = nullptr);

}  // namespace app
