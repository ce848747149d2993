/*
 * Polls a content folder by file time and size, and puts edited content into the running session
 * once it has passed its checks. Tick paces the polling and calls Look, which compares a fresh
 * Scan with loaded_ and waits for two equal looks before it calls React. React turns changed
 * tables into content, validates the folder, then ends in Refuse or Reload. The snapshots loaded_
 * and pending_ carry the state from one look to the next. The work runs inside the caller's Tick
 * or Look, so the game waits while the generator and the checks run.
 */
#include "app/content_watch.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/child_process.h"
#include "app/paths.h"
#include "app/session.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/content_check/validate.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Names the overlay when it is created and finds it again at the next refusal; its band is found
// by this name plus "/Band".
constexpr const char* kOverlayName = "ContentProblems";
constexpr size_t kShownProblems = 12;  // the rest are in the log

// A search from position 0 can match only at the start, so "tables/a.csv" passes and
// "old/tables/a.csv" does not. Scan stores names with forward slashes, which this relies on.
bool UnderTables(const std::string& relative) { return relative.rfind("tables/", 0) == 0; }

// Blank lines are dropped and leading spaces cut, so output made only of blank lines gives an
// empty list, which Regenerate treats as no output. A last line without a newline still counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && line.front() == ' ') line.erase(line.begin());
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A problem broken into lines that fit the band: at spaces, or within a long path at a '/'.
std::string Wrapped(const std::string& line, size_t width = 48) {
  std::string out;
  size_t start = 0;
  while (line.size() - start > width) {
    size_t cut = line.find_last_of(" /", start + width);
    // With start 0 and width 48, a space at index 45 sends out characters 0 to 44 and the next
    // piece starts at 46; a '/' at 45 stays on the upper piece. Without a separator to use, the
    // cut is at index 48 and that character is kept, so nothing is lost. A cut before start would
    // underflow the length below.
    if (cut == std::string::npos || cut <= start) cut = start + width;
    const bool space = line[cut] == ' ';
    out += line.substr(start, cut - start + (space ? 0 : 1)) + "\n   ";
    start = cut + 1;
  }
  return out + line.substr(start);
}

}  // namespace

fs::path DefaultGenerator() {
  const fs::path generator = DefaultContentDir().parent_path() / "tools" / "gen_content.py";
  std::error_code ec;
  // A path that cannot be examined counts as missing. The empty path makes Regenerate report that
  // there is no generator.
  return fs::exists(generator, ec) ? generator : fs::path();
}

ContentWatch::ContentWatch(Session& session, fs::path content, ContentWatchOptions options)
    : session_(session), content_(std::move(content)), options_(std::move(options)) {
  // The folder as it stands now is taken as what the running game was built from; only later
  // differences count as edits.
  loaded_ = Scan();
}

ContentWatch::Snapshot ContentWatch::Scan() const {
  Snapshot snapshot;
  // The error_code overloads keep a file that vanishes during the walk, or a folder that cannot be
  // opened, from throwing into the game's frame.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(content_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // Content is JSON and the tables CSV; editors' swap and backup files come and go with
    // every keystroke.
    const std::string ext = it->path().extension().string();
    if (name.empty() || name[0] == '.' || (ext != ".json" && ext != ".csv")) continue;
    Stamp stamp;
    stamp.time = static_cast<int64_t>(it->last_write_time(ec).time_since_epoch().count());
    // The size catches a second save that falls within the same tick of the file clock.
    stamp.size = it->file_size(ec);
    snapshot[fs::relative(it->path(), content_, ec).generic_string()] = stamp;
  }
  return snapshot;
}

bool ContentWatch::Tick(double seconds) {
  sinceLook_ += seconds;
  if (sinceLook_ < options_.pollSeconds) return false;
  // Set to zero rather than reduced by pollSeconds, so one long frame leads to one look and not to
  // a burst of them.
  sinceLook_ = 0;
  return Look();
}

// An edit needs at least two looks: the first that differs from loaded_ stores pending_, and the
// next one equal to pending_ acts. Another save in between replaces pending_ and the wait starts
// over, so a half-written file is less likely to be checked.
bool ContentWatch::Look() {
  Snapshot now = Scan();
  if (!changed_) {
    if (now == loaded_) return false;
    // Seen changing: act once it has held still for one look.
    changed_ = true;
    pending_ = std::move(now);
    return false;
  }
  if (!(now == pending_)) {
    pending_ = std::move(now);
    return false;
  }
  changed_ = false;
  Snapshot before = std::move(loaded_);
  // Taken over before the outcome is known, so a refused edit is not checked again at every look
  // but only after the folder changes once more. React may replace loaded_ again, which is why it
  // gets its own two snapshots.
  loaded_ = now;
  return React(before, now);
}

bool ContentWatch::React(const Snapshot& before, const Snapshot& now) {
  bool tables = false;
  std::vector<std::string> changed;
  for (const auto& [name, stamp] : now) {
    auto it = before.find(name);
    if (it == before.end() || !(it->second == stamp)) changed.push_back(name);
  }
  // Deleted files are in the old snapshot only, so they need this second pass.
  for (const auto& [name, stamp] : before)
    if (!now.count(name)) changed.push_back(name);
  for (const auto& name : changed) tables = tables || UnderTables(name);
  engine::Log::Info("content changed: " + changed.front() + (changed.size() > 1 ? " and " + std::to_string(changed.size() - 1) + " more" : ""));
  // The generator has to run before the validation, which then checks the files it has just
  // written.
  if (tables) {
    std::vector<std::string> problems;
    if (!Regenerate(problems)) {
      Refuse(std::move(problems));
      return false;
    }
    loaded_ = Scan();  // what the generator wrote is part of this change
  }
  // Checked in a world of its own first: a broken edit must not take the running game down.
  // That world's game and ad controller are its own; the running world keeps its own.
  std::vector<engine::ContentError> found = game::ValidateContent(content_, /*tables=*/false);
  if (!found.empty()) {
    std::vector<std::string> problems;
    for (const auto& p : found) problems.push_back(p.ToString());
    Refuse(std::move(problems));
    return false;
  }
  return Reload();
}

// Fills `problems` only when it returns false.
bool ContentWatch::Regenerate(std::vector<std::string>& problems) {
  if (options_.generator.empty()) {
    problems.push_back("a table under " + (content_ / "tables").string() +
                       " changed, but no generator was found to make content of it: run python3 tools/gen_content.py");
    return false;
  }
  std::vector<std::string> argv = {options_.python.string(), options_.generator.string(), "--content", content_.string()};
  if (!options_.firetown.empty()) {
    argv.push_back("--firetown");
    argv.push_back(options_.firetown.string());
  }
  std::string output;
  const int status = RunCapturing(argv, output, /*withErrors=*/true);
  if (status == 0) {
    engine::Log::Info("the tables were made into content (" + options_.generator.filename().string() + ")");
    return true;
  }
  problems = Lines(output);
  // By shell convention 127 means that the command was not found. In that case, or when nothing
  // was printed, a line naming the command goes first, so a refusal always has something to show.
  if (status == 127 || problems.empty())
    problems.insert(problems.begin(), "the generator could not run: " + options_.python.string() + " " +
                                          options_.generator.string());
  return false;
}

bool ContentWatch::Reload() {
  // The camera stays where the designer was looking.
  bool haveCamera = false;
  engine::Vec3 position;
  float valueRun = 0, size = 0;
  // Camera place, size and valueRun are copied out as plain values before the reload, because
  // pointers into the present world cannot be relied on after it.
  if (session_.running()) {
    if (game::GameManager* gm = game::GameManager::Of(&session_.world()); gm && gm->myCamera) {
      haveCamera = true;
      position = gm->myCamera->object()->position();
      valueRun = gm->valueRun;
      if (auto* view = gm->myCamera->object()->GetComponentInChildren<engine::Camera>(true)) size = view->orthographicSize;
    }
  }
  if (!session_.Reload()) {
    std::vector<std::string> problems = session_.errors();
    problems.insert(problems.begin(), "the content passed its checks but did not load:");
    for (const auto& p : problems) engine::Log::Error(p);
    problems_ = std::move(problems);
    return false;
  }
  if (haveCamera) {
    // Looked up afresh in the rebuilt world; the new content may have no game manager or camera,
    // and then there is nothing to restore.
    if (game::GameManager* gm = game::GameManager::Of(&session_.world()); gm && gm->myCamera) {
      gm->myCamera->object()->SetPosition(position);
      gm->valueRun = valueRun;
      if (auto* view = gm->myCamera->object()->GetComponentInChildren<engine::Camera>(true))
        view->orthographicSize = size;
    }
  }
  problems_.clear();
  ++reloads_;
  engine::Log::Warning("content reloaded from " + content_.string());
  return true;
}

void ContentWatch::Refuse(std::vector<std::string> problems) {
  engine::Log::Error("the edited content is refused; the game keeps running on the content it had:");
  for (const auto& p : problems) engine::Log::Error(p);
  // ShowProblems reads problems_, so it has to be stored first. The log above gets the full list,
  // the overlay only the first kShownProblems.
  problems_ = std::move(problems);
  ShowProblems();
}

void ContentWatch::ShowProblems() {
  if (!session_.running()) return;
  engine::World& world = session_.world();
  std::string shown = "CONTENT REFUSED: the game runs on the content it had.\nFix the file and save it again.\n";
  for (size_t i = 0; i < problems_.size() && i < kShownProblems; ++i) shown += Wrapped(problems_[i]) + "\n";
  if (problems_.size() > kShownProblems)
    shown += "... and " + std::to_string(problems_.size() - kShownProblems) + " more in the log\n";
  // Counted after wrapping, so a problem broken over three lines adds three to the height of the
  // band.
  const int lines = static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
  // A later refusal in the same world finds the overlay made earlier and only changes its height
  // and text.
  engine::Object* overlay = world.Find(kOverlayName);
  if (!overlay) {
    // A canvas of its own over the game's, so no panel or guide box hides it.
    overlay = world.Create(kOverlayName);
    auto* canvas = overlay->AddComponent<engine::Canvas>();
    canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
    canvas->sortingOrder = 1000;
    engine::Object* band = world.Create("Band", overlay);
    auto* rect = band->AddComponent<engine::RectTransform>();
    // A band across the top of the screen; it takes no touches.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, -8});
    auto* back = band->AddComponent<engine::Image>();
    back->color = engine::Color(0.45f, 0.05f, 0.05f, 0.92f);
    back->raycastTarget = false;
    engine::Object* label = world.Create("Text", band);
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->SetAnchorMin({0, 0});
    labelRect->SetAnchorMax({1, 1});
    labelRect->SetSizeDelta({-28, -20});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 26;
    text->alignment = engine::TextAnchor::UpperLeft;
    text->bestFit = true;
    text->minFontSize = 12;
  }
  // Two heading lines and one short problem make 3 lines, so 33 * 3 + 24 = 123 units. From 30
  // lines on (1014) the cap of 1000 holds, and the text's best fit has to shrink it.
  if (engine::Object* band = world.Find(std::string(kOverlayName) + "/Band"))
    if (auto* rect = band->GetComponent<engine::RectTransform>()) rect->SetSizeDelta({-16, std::min(1000.0f, 33.0f * lines + 24)});
  if (auto* text = overlay->GetComponentInChildren<engine::Text>(true)) text->text = shown;
}

}  // namespace app
