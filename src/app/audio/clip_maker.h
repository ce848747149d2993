#pragma once
// Clips made from their recipes once the sound device is open, off the start path: on a
// thread of their own natively, in slices between frames in the browser (which has no threads
// here). Effects come first, the loops and tunes after them; a clip a play is waiting for
// jumps the queue.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/audio/synth.h"

namespace app::audio {

class ClipMaker {
 public:
  struct Made {
    std::string name;
    Clip clip;
    std::vector<std::string> problems;
  };

  ClipMaker(Recipes recipes, int sampleRate);
  ~ClipMaker();
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;

  int sampleRate() const { return rate_; }
  // Whether the content has a recipe of that name (made or not).
  bool Knows(std::string_view name) const { return names_.count(name) > 0; }
  // This clip is made next (nothing when it is made already or has no recipe).
  void Prefer(std::string_view name);
  // Makes the clips on a thread of its own, at a low priority so the frames come first.
  void StartThread();
  // Without a thread: makes clips here until `budgetMs` is spent, at least one.
  void MakeFor(double budgetMs);
  // Blocks until every clip is made (making them here when there is no thread).
  void WaitUntilMade();
  // The clips finished since the last call.
  std::vector<Made> TakeMade();
  // Every clip made and taken.
  bool finished();
  size_t recipeCount() const { return recipes_.size(); }

 private:
  bool MakeNext();
  void Work();
  const std::vector<std::pair<std::string, nlohmann::json>> recipes_;
  const std::set<std::string, std::less<>> names_;
  const int rate_;
  std::mutex mutex_;
  std::condition_variable madeOne_;
  std::deque<size_t> queue_;  // recipe indexes still to make, the next first
  std::vector<Made> made_;
  size_t unmade_ = 0;  // queued or being made
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace app::audio
