#include "engine/store/save_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/store/paths.h"
#include "engine/store/store.h"

namespace engine {
namespace {

// Reads from the start whatever the current offset, and drops the line end that Take writes.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  if (::lseek(fd, 0, SEEK_SET) < 0) return text;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path SaveHold::LockPath(const std::filesystem::path& save) {
  // The file itself, links followed: a second game through a link to a held save is refused.
  std::filesystem::path lock = save.empty() ? save : ResolvedSavePath(save);
  lock += ".lock";
  return lock;
}

#ifdef __EMSCRIPTEN__
// One page runs one game; there is no other process to hold the save against.
std::unique_ptr<SaveHold> SaveHold::Take(const std::filesystem::path&, const std::string&) {
  return std::unique_ptr<SaveHold>(new SaveHold(-1));
}
std::string SaveHold::Holder(const std::filesystem::path&) { return {}; }
SaveHold::~SaveHold() = default;
#else
namespace {

// The lock file as this game writes it: "<who>, process <pid>", or empty.
bool IsOurLockText(const std::string& text) {
  if (text.empty()) return true;
  const size_t at = text.rfind(", process ");
  if (at == std::string::npos || at == 0) return false;
  const std::string pid = text.substr(at + 10);
  return !pid.empty() && pid.size() < 12 && pid.find_first_not_of("0123456789") == std::string::npos &&
         text.find('\n') == std::string::npos;
}

}  // namespace

std::unique_ptr<SaveHold> SaveHold::Take(const std::filesystem::path& save, const std::string& who) {
  // Else the lock would be a ".lock" in whatever folder the game was started from.
  if (save.empty()) throw StoreError("no save file given: the save path is empty (name a file such as save.db)");
  const std::filesystem::path lock = LockPath(save);
  std::error_code ignored;
  if (lock.has_parent_path()) std::filesystem::create_directories(lock.parent_path(), ignored);
  // Never through a link, and never a file that is not ours: it is someone's own file that
  // happens to have the name ("Gemfile.lock" beside a "--save Gemfile").
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) {
      throw StoreError("'" + lock.string() +
                       "' is a link, not the game's lock file: it is left as it is (and so is the save); move it "
                       "away to play on this save");
    }
    throw StoreError("cannot open '" + lock.string() + "' to hold the save: " + std::strerror(err) +
                     ". The save is left as it is");
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !IsOurLockText(ReadAll(fd))) {
    ::close(fd);
    throw StoreError("'" + lock.string() +
                     "' is not the game's lock file: it is left as it is (and so is the save); move it away to play "
                     "on this save");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    std::string holder = ReadAll(fd);
    ::close(fd);
    if (err == EWOULDBLOCK) {
      throw StoreError("the save '" + save.string() + "' is in use by a running game (" +
                       (holder.empty() ? std::string("unknown") : holder) + "); close it first");
    }
    throw StoreError("cannot hold the save '" + save.string() + "': " + std::strerror(err));
  }
  const std::string text = who + ", process " + std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    // The hold itself stands; only its description is missing.
  }
  return std::unique_ptr<SaveHold>(new SaveHold(fd));
}

std::string SaveHold::Holder(const std::filesystem::path& save) {
  const int fd = ::open(LockPath(save).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  std::string holder;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    holder = ReadAll(fd);
    if (holder.empty()) holder = "a running game";
  }
  ::close(fd);  // also drops the shared lock if it was taken
  return holder;
}

SaveHold::~SaveHold() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock; the file stays for the next holder
}
#endif

}  // namespace engine
