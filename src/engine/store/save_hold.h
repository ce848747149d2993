#pragma once
// Who holds a save: a running game takes the hold on its save for as long as it runs, so
// the support tool can refuse to write under it instead of racing it (the game keeps its
// values in memory and would write them back). The hold is an advisory lock on a small file
// beside the save ("save.db.lock") that names the holder; the system drops the lock when the
// holding process ends in any way, so a killed game never leaves a save held.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveHold {
 public:
  // Takes the hold for this process, naming it `who` ("firetown play"). Throws StoreError
  // naming the holder when another running game holds the save already.
  static std::unique_ptr<SaveHold> Take(const std::filesystem::path& save, const std::string& who);
  // The holder of the save as it describes itself ("firetown play, process 1234"), or an
  // empty string when no running game holds it.
  static std::string Holder(const std::filesystem::path& save);
  static std::filesystem::path LockPath(const std::filesystem::path& save);

  ~SaveHold();
  SaveHold(const SaveHold&) = delete;
  SaveHold& operator=(const SaveHold&) = delete;

 private:
  explicit SaveHold(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
