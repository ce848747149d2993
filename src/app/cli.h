#pragma once
// A small command-line reader shared by the firetown commands: "--name value" options and
// "--flag" switches, with errors that name the option.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Args {
 public:
  explicit Args(std::vector<std::string> args) : args_(std::move(args)), used_(args_.size(), false) {}

  bool Flag(const std::string& name);
  std::optional<std::string> Value(const std::string& name);
  // Whole number within [min, max].
  std::optional<int64_t> Int(const std::string& name, int64_t min, int64_t max);
  // The arguments no option took, in order. Fails on anything that looks like an unknown option.
  std::vector<std::string> Rest();

 private:
  std::vector<std::string> args_;
  std::vector<bool> used_;
};

int64_t ParseInt(const std::string& text, const std::string& what, int64_t min, int64_t max);
// "720x1280" -> {720, 1280}
std::pair<int, int> ParseSize(const std::string& text, const std::string& what);

// Commands
int RunSim(Args args);
int RunSave(Args args);
int RunPlay(Args args);
int RunValidate(Args args);
int RunScreenshot(Args args);
// firetown screenshot --contact-sheet PNG: every model of the game on one named picture.
int RunContactSheet(const std::string& out, Args& args);
int RunSounds(Args args);
int RunBench(Args args);
int RunBalance(Args args);
int RunSchema(Args args);

}  // namespace app
