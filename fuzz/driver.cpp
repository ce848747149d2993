// A seeded random driver for the fuzz targets, used when the compiler has no libFuzzer (the
// CI build is GCC's): it mutates the seed inputs (bytes flipped, cut, repeated, spliced, and
// the tokens that broke this game before written in) and feeds each to the target until the
// time is up. Same seed, same inputs: a failure is replayed by running it again.
//
//   fuzz_TARGET [--seconds N] [--seed S] SEED_FILE_OR_DIR...
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char* const kTokens[] = {"1e999", "-1e999", "2147483648", "-2147483649", "9223372036854775808", "1e308",
                               "-0", "NaN", "\"/\"", "\"//\"", "null", "[]", "{}", "\"\"", "0", "-1", "true",
                               "\"\\u0000\"", "\"\\ud800\"", "99999999999999999999999999999999", ",", "]", "}"};

// Nesting far past what a reader of this game's files takes (the stack, not the syntax, is
// what it tries), written in whole or as an opening only.
std::string Deep(char open, char close, size_t levels, bool closed) {
  return std::string(levels, open) + (closed ? std::string(levels, close) : std::string());
}

std::string Mutate(std::string input, std::mt19937& random) {
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    const size_t at = pick(input.size() + 1);
    switch (pick(6)) {
      case 0:  // flip a byte
        if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1u << pick(8));
        break;
      case 1:  // cut a stretch
        if (!input.empty()) input.erase(at, 1 + pick(16));
        break;
      case 2:  // write a token in, now and then one nested thousands of levels deep
        if (pick(16) == 0) {
          input.insert(at, Deep('[', ']', 200 + pick(20000), pick(2) == 0));
        } else {
          input.insert(at, kTokens[pick(std::size(kTokens))]);
        }
        break;
      case 3:  // repeat a stretch
        if (!input.empty()) {
          const size_t from = pick(input.size());
          input.insert(at, input.substr(from, 1 + pick(32)));
        }
        break;
      case 4:  // a random byte
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(pick(256)));
        break;
      default:  // cut the end off
        input.resize(at);
        break;
    }
  }
  return input;
}

void AddSeeds(const std::filesystem::path& path, std::vector<std::string>& seeds) {
  if (std::filesystem::is_directory(path)) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) AddSeeds(file, seeds);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  unsigned seed = 1;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      AddSeeds(argv[i], seeds);
    }
  }
  if (seeds.empty()) seeds.emplace_back();
  std::mt19937 random(seed);
  long runs = 0;
  for (const auto& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()), ++runs;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const std::string input = Mutate(seeds[std::uniform_int_distribution<size_t>(0, seeds.size() - 1)(random)], random);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++runs;
  }
  std::printf("figures: fuzz %s: %ld inputs in %.0f s (seed %u), no crash\n",
              std::filesystem::path(argv[0]).filename().c_str(), runs, seconds, seed);
  return 0;
}
