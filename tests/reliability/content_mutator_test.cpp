// The content mutator: the default content with one change made at random (a fixed seed), the
// kinds of change a designer's slip makes: a field deleted, a value of another type, a
// dangling or "/" reference, a huge number, a file cut off, a name used twice. Every result
// must be a located error (FILE: PLACE: message) or content that works: a game that boots and
// plays, and for the sound recipes clips that synthesise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "engine/store/memory_store.h"
#include "game/content_check/validate.h"
#include "reliability/scale.h"
#include "store/temp_dir.h"
#include "support/read_file.h"
#include "support/shell.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Every place in a document: the JSON pointers of its values.
void Places(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  // The value itself goes in before its children, so the first entry is the empty pointer of the
  // whole document, which Mutate has to skip.
  out.push_back(at);
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) Places(it.value(), at / it.key(), out);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) Places(value[i], at / i, out);
  }
}

// One changed file. Mutate fills `kind` only once a change has really been made, so an empty
// `kind` means none has been yet.
struct Mutation {
  std::string file;  // relative, "scene/20-ui.json"
  std::string kind;
  std::string text;  // the file's new text
};

// Picks one file, then either cuts its text short or parses it and retries random pairs of kind
// and place until one fits. Everything random comes from `random`, so the same seed and the same
// files give the same mutations in the same order.
Mutation Mutate(const std::map<std::string, std::string>& files, std::mt19937& random) {
  // Gives an index from 0 to n - 1. n must be at least 1, because for 0 the unsigned n - 1 wraps
  // to the largest size_t.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  auto it = files.begin();
  std::advance(it, static_cast<std::ptrdiff_t>(pick(files.size())));
  Mutation m{it->first, "", ""};
  if (pick(10) == 0) {
    m.kind = "truncated JSON";
    // The kept length is at most size - 1, so at least one byte is cut off, and a length of 0
    // leaves an empty file.
    m.text = it->second.substr(0, pick(it->second.size()));
    return m;
  }
  json doc = json::parse(it->second);
  std::vector<json::json_pointer> places;
  Places(doc, json::json_pointer(), places);
  const std::vector<std::string> kinds = {"delete a field", "change a type", "dangling reference",
                                          "\"/\" reference", "huge number", "duplicate name"};
  // A kind often does not suit the place drawn, such as a huge number on a string. Such a draw
  // falls through to `continue` and costs one of the 50 attempts.
  for (int attempt = 0; attempt < 50 && m.kind.empty(); ++attempt) {
    const std::string kind = kinds[pick(kinds.size())];
    const json::json_pointer at = places[pick(places.size())];
    if (at.empty()) continue;
    json& value = doc[at];
    // Only a member of a nested object is deleted: a top-level key has an empty parent pointer and
    // is passed over. The erase leaves `value` dangling, so it must not be used after this.
    if (kind == "delete a field" && !at.parent_pointer().empty() && doc[at.parent_pointer()].is_object()) {
      doc[at.parent_pointer()].erase(at.back());
    } else if (kind == "change a type") {
      // Each branch puts in a value of a type other than the one found. A null, the case left
      // over, becomes a string.
      if (value.is_string()) value = 7;
      else if (value.is_number()) value = "7";
      else if (value.is_boolean()) value = json::array();
      else if (value.is_array()) value = json::object();
      else if (value.is_object()) value = true;
      else value = "x";
    } else if (kind == "dangling reference" && value.is_string() && value.get<std::string>().find('/') != std::string::npos) {
      // The string must already hold a slash to count as a reference: "Canvas/Box" becomes
      // "Canvas/BoxNowhere".
      value = value.get<std::string>() + "Nowhere";
    } else if (kind == "\"/\" reference" && value.is_string() && value.get<std::string>().find('/') != std::string::npos) {
      value = "/";
    } else if (kind == "huge number" && value.is_number()) {
      // Either close to the largest double or the smallest 64-bit integer. The latter is written
      // as a subtraction because 9223372036854775808 does not fit a long long before the minus
      // applies.
      value = pick(2) ? json(1e308) : json(-9223372036854775807LL - 1);
    } else if (kind == "duplicate name" && at.back() == "name" && value.is_string()) {
      // Give the object the name of a sibling, when it has one.
      const json::json_pointer object = at.parent_pointer();
      // For a place like /objects/3/name, `object` is /objects/3 and the siblings are the elements
      // of /objects. An object that is not an array element has no siblings in this sense.
      if (object.empty() || !doc[object.parent_pointer()].is_array()) continue;
      const json& siblings = doc[object.parent_pointer()];
      if (siblings.size() < 2) continue;
      const json& other = siblings[pick(siblings.size())];
      // The draw can land on the object itself, whose name is equal by definition, so that case is
      // retried too. The `contains` test must come first, as a const json may not be indexed with
      // a missing key.
      if (!other.is_object() || !other.contains("name") || other["name"] == value) continue;
      value = other["name"];
    } else {
      continue;
    }
    m.kind = kind + " at " + at.to_string();
  }
  // No attempt fitted, so the text is edited directly: {"a": 5} becomes {"a": 1e999,"x": 5}. It
  // has to be done on text because 1e999 is beyond a double and a parsed document could not carry
  // it. With no colon in the file, npos + 1 is 0 and the insertion goes to the front.
  if (m.kind.empty()) {
    m.kind = "huge number (text)";
    m.text = it->second;
    m.text.insert(m.text.find(':') + 1, " 1e999,\"x\":");
    return m;
  }
  m.text = doc.dump(1);
  return m;
}

struct Tally {
  int errors = 0, ran = 0, unlocated = 0;
};

// Writes `mutations` mutations of `files` into a copy of the content, one at a time, and checks
// each: validate names the file and place of every problem, or the content is usable. A sound
// recipe validate accepts must also synthesise (`firetown sounds`, one second a city) without a
// raw reader error; other content must boot and play a little.
Tally RunMutations(const std::map<std::string, std::string>& files, int mutations, unsigned seed) {
  const fs::path source = fs::path(FIRETOWN_SOURCE_DIR) / "content";
  TempDir dir;
  const fs::path content = dir.path() / "content";
  fs::copy(source, content, fs::copy_options::recursive);
  // A scene value that no longer agrees with its table is placed by the table's line (and
  // names the scene's field).
  const std::regex located(
      R"(^(scene/[^:]+\.json|roster\.json|sprites\.json|sounds\.json|models\.json|scene|tables/[^:]+\.(csv|json)): \S)");
  std::mt19937 random(seed);
  Tally tally;
  for (int i = 0; i < mutations; ++i) {
    const Mutation m = Mutate(files, random);
    SCOPED_TRACE("mutation " + std::to_string(i + 1) + ": " + m.file + ": " + m.kind);
    std::ofstream(content / m.file, std::ios::binary | std::ios::trunc) << m.text;
    std::ostringstream out;
    const int status = game::RunValidate(content, out);
    if (status != 0) {
      ++tally.errors;
      std::istringstream lines(out.str());
      std::string line;
      int problems = 0;
      while (std::getline(lines, line)) {
        if (line.empty() || line.find(" problem") != std::string::npos) continue;  // the summary
        ++problems;
        if (!std::regex_search(line, located)) {
          ++tally.unlocated;
          ADD_FAILURE() << "an error without its place: " << line;
        }
      }
      EXPECT_GT(problems, 0) << out.str();
    } else if (m.file == "sounds.json") {
      // The synthesiser reads fields validate passed; its scratch saves stay in this folder.
      const fs::path rendered = dir.path() / ("sounds-" + std::to_string(i));
      const ShellRun run = Shell("TMPDIR=" + Quote(dir.path().string()) + " " + Quote(FIRETOWN_BINARY) +
                                 " sounds --seconds 1 --content " + Quote(content.string()) + " --out " +
                                 Quote(rendered.string()));
      EXPECT_EQ(run.status, 0) << "validate passed but the recipes do not play:\n" << run.output;
      EXPECT_EQ(run.output.find("type must be"), std::string::npos) << run.output;
      fs::remove_all(rendered);
      ++tally.ran;
    } else {
      // Sound content: the game boots on it and plays a little.
      app::SessionOptions options;
      options.content = content;
      options.save = dir.path() / "save.db";
      options.manualClock = true;
      options.clockStart = 1700000000;
      options.openStore = [](const fs::path&) { return std::make_unique<engine::MemoryStore>(); };
      app::Session session(options);
      if (session.Boot()) {
        for (int f = 0; f < 120; ++f) session.Frame(1.0f / 60);
        session.Quit();
      } else {
        ADD_FAILURE() << "validate passed but the game does not boot";
      }
      ++tally.ran;
    }
    std::ofstream(content / m.file, std::ios::binary | std::ios::trunc) << files.at(m.file);
  }
  EXPECT_EQ(tally.unlocated, 0);
  return tally;
}

std::string Summary(int mutations, const Tally& t) {
  return std::to_string(mutations) + " tried: " + std::to_string(t.errors) + " located errors, " +
         std::to_string(t.ran) + " that ran, " + std::to_string(t.unlocated) + " unlocated, 0 crashes";
}

TEST(ContentMutator, EveryMutationIsALocatedErrorOrAGameThatRuns) {
  const int mutations = reliability::Count(300, 1000);
  const fs::path source = fs::path(FIRETOWN_SOURCE_DIR) / "content";
  std::map<std::string, std::string> files;  // the JSON the loader and the checks read
  for (const auto& entry : fs::directory_iterator(source / "scene"))
    files["scene/" + entry.path().filename().string()] = ReadFile(entry.path());
  for (const char* name : {"roster.json", "sprites.json", "sounds.json"}) files[name] = ReadFile(source / name);
  reliability::Figures("content mutations", Summary(mutations, RunMutations(files, mutations, 1215)));
}

// The recipe files alone, so each of their mutations is tried where they are used.
TEST(ContentMutator, EveryRecipeMutationIsALocatedErrorOrARecipeThatWorks) {
  const int mutations = reliability::Count(12, 120);
  const fs::path source = fs::path(FIRETOWN_SOURCE_DIR) / "content";
  std::map<std::string, std::string> files;
  for (const char* name : {"sprites.json", "sounds.json", "models.json"}) files[name] = ReadFile(source / name);
  reliability::Figures("recipe mutations", Summary(mutations, RunMutations(files, mutations, 2417)));
}

}  // namespace
