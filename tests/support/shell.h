#pragma once
// Runs the built `firetown` (or any command) through the shell, for the tests that drive the
// real executable.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ShellRun {
  int status = -1;     // the exit code, -1 when the command did not exit normally
  std::string output;  // standard output, and standard error too unless it was left out
};

// stderr joins stdout unless `withStderr` is false (then it is dropped).
inline ShellRun Shell(const std::string& command, bool withStderr = true) {
  ShellRun run;
  FILE* pipe = popen((command + (withStderr ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Single quotes for a path in a shell command (the test paths hold no quote).
inline std::string Quote(const std::string& text) { return "'" + text + "'"; }
