/*
 * Turns recipes into clips one at a time, either on a background thread or in slices on the
 * caller's. Recipe indexes wait in queue_, MakeNext takes the front one and puts the finished clip
 * in made_, and TakeMade hands the batch over. mutex_ guards the queue, the results, the count and
 * the stop flag; the recipes are const and are read without it. Once StartThread has started a
 * thread, MakeFor does nothing.
 */
#include "app/audio/clip_maker.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace app::audio {
namespace {

std::set<std::string, std::less<>> NamesOf(const std::vector<std::pair<std::string, nlohmann::json>>& recipes) {
  std::set<std::string, std::less<>> names;
  for (const auto& [name, recipe] : recipes) names.insert(name);
  return names;
}

}  // namespace

// names_ is built from the member recipes_, since the parameter has been moved from; this relies
// on recipes_ being declared first. Recipes loop, tap, loop give the queue 1, 0, 2.
ClipMaker::ClipMaker(Recipes recipes, int sampleRate)
    : recipes_(std::move(recipes.clips)), names_(NamesOf(recipes_)), rate_(sampleRate) {
  // The effects answer taps and are quick to make; the loops and tunes take most of the time
  // and a tune can start a moment late without anyone minding.
  for (size_t i = 0; i < recipes_.size(); ++i)
    if (!recipes_[i].second.value("loop", false)) queue_.push_back(i);
  for (size_t i = 0; i < recipes_.size(); ++i)
    if (recipes_[i].second.value("loop", false)) queue_.push_back(i);
  unmade_ = queue_.size();
}

ClipMaker::~ClipMaker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // stop_ is checked between clips, so this waits for the clip in hand and drops the rest.
  if (thread_.joinable()) thread_.join();
}

void ClipMaker::Prefer(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](size_t i) { return recipes_[i].first == name; });
  if (it == queue_.end() || it == queue_.begin()) return;
  size_t index = *it;
  queue_.erase(it);
  queue_.push_front(index);
}

// Synthesis runs outside the lock, so Prefer and TakeMade need not wait for it.
bool ClipMaker::MakeNext() {
  size_t index = 0;
  {
    std::lock_guard lock(mutex_);
    if (stop_ || queue_.empty()) return false;
    index = queue_.front();
    queue_.pop_front();
  }
  Made made;
  made.name = recipes_[index].first;
  made.clip = SynthesiseClip(made.name, recipes_[index].second, rate_, made.problems);
  {
    std::lock_guard lock(mutex_);
    made_.push_back(std::move(made));
    // Lowered under the same lock that stores the clip, so finished() cannot miss one between
    // queue_ and made_.
    --unmade_;
  }
  madeOne_.notify_all();
  return true;
}

void ClipMaker::Work() {
#if defined(__linux__)
  // Below the main thread: on a busy or single core the frames keep their pace.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
  while (MakeNext()) {
  }
}

void ClipMaker::StartThread() {
#if !defined(__EMSCRIPTEN__)
  // A thread that has run out of work is still joinable, so a second one is not started.
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Work(); });
#endif
}

void ClipMaker::MakeFor(double budgetMs) {
  if (thread_.joinable()) return;
  auto start = std::chrono::steady_clock::now();
  // The clock is read after each clip, so the budget can be overrun: with 4 ms and clips of 3 ms,
  // two are made in 6 ms.
  while (MakeNext())
    if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs) break;
}

void ClipMaker::WaitUntilMade() {
  if (!thread_.joinable()) {
    while (MakeNext()) {
    }
    return;
  }
  std::unique_lock lock(mutex_);
  madeOne_.wait(lock, [this] { return unmade_ == 0 || stop_; });
}

std::vector<ClipMaker::Made> ClipMaker::TakeMade() {
  std::lock_guard lock(mutex_);
  std::vector<Made> out;
  out.swap(made_);
  return out;
}

bool ClipMaker::finished() {
  std::lock_guard lock(mutex_);
  return unmade_ == 0 && made_.empty();
}

}  // namespace app::audio
