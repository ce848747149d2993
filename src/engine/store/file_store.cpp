/*
 * Holds the whole save in memory as committed_ and rewrites the file from it on each commit. Open
 * fills the map through Parse, reads are answered from the map alone, and Commit builds the next
 * map, writes it through Serialise and WriteWhole, and only then adopts it. Memory therefore does
 * not run ahead of the file when a write fails. Parse accepts only a complete, consistent file and
 * reports the first mismatch with its byte position.
 */
#include "engine/store/file_store.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kHeader = "firetown-save 1\n";

std::string FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
  return text;
}

// Reads the file through a cursor; every failure names what was expected at which byte.
struct Reader {
  const std::string& bytes;
  size_t at = 0;

  [[noreturn]] void Fail(const std::string& what) const {
    throw StoreError("damaged save: " + what + " at byte " + std::to_string(at));
  }
  std::string Line() {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) Fail("a line ending");
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    return line;
  }
  std::string Take(size_t n) {
    // Compared by subtraction because at + n could overflow with a huge length from a damaged
    // file. at never passes bytes.size(), so the difference cannot wrap.
    if (bytes.size() - at < n) Fail("more bytes");
    std::string out = bytes.substr(at, n);
    at += n;
    return out;
  }
};

// Digits only, so signs and spaces are refused, and at most 12 of them, so stoull cannot go out of
// range.
size_t ParseCount(const std::string& text, Reader& r) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) r.Fail("a length");
  return static_cast<size_t>(std::stoull(text));
}

// Writes all bytes and syncs them; false on any failure.
bool WriteFileSynced(const std::filesystem::path& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write may accept only part of the data, so the loop continues from the bytes already written.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is released even when fsync failed.
  return ::close(fd) == 0 && ok;
}

}  // namespace

// Lengths count bytes, so keys and values may contain spaces or line breaks. The key "coins" with
// int 12 becomes "i 5 2", a line break, then "coins12". An empty map still gives a header and "end
// 0".
std::string FileStore::Serialise(const std::map<std::string, StoredValue, std::less<>>& entries) {
  std::string out = kHeader;
  for (const auto& [key, value] : entries) {
    std::string text;
    char type;
    switch (TypeOf(value)) {
      case ValueType::Int: type = 'i'; text = std::to_string(std::get<int32_t>(value)); break;
      case ValueType::Float: type = 'f'; text = FloatBits(std::get<float>(value)); break;
      default: type = 's'; text = std::get<std::string>(value); break;
    }
    out += type;
    out += ' ' + std::to_string(key.size()) + ' ' + std::to_string(text.size()) + '\n';
    out += key;
    out += text;
    out += '\n';
  }
  out += "end " + std::to_string(entries.size()) + "\n";
  return out;
}

std::map<std::string, StoredValue, std::less<>> FileStore::Parse(const std::string& bytes) {
  Reader r{bytes};
  if (r.Take(std::strlen(kHeader)) != kHeader) {
    r.at = 0;
    r.Fail("the header \"firetown-save 1\"");
  }
  std::map<std::string, StoredValue, std::less<>> entries;
  for (;;) {
    std::string line = r.Line();
    // Cannot be mistaken for an entry, whose type is a single character. This is the sole
    // successful way out of the loop, so a file cut before its end line fails.
    if (line.rfind("end ", 0) == 0) {
      if (ParseCount(line.substr(4), r) != entries.size()) r.Fail("as many keys as the end line counts");
      if (r.at != bytes.size()) r.Fail("nothing after the end line");
      return entries;
    }
    std::istringstream fields(line);
    std::string type, keyLength, valueLength, extra;
    fields >> type >> keyLength >> valueLength;
    // Fewer than three fields set the stream's fail state, and a fourth lands in extra; both are
    // refused.
    if (!fields || (fields >> extra) || type.size() != 1) r.Fail("an entry line \"<type> <key length> <value length>\"");
    std::string key = r.Take(ParseCount(keyLength, r));
    std::string text = r.Take(ParseCount(valueLength, r));
    // Also a check on the lengths: if one is wrong, this byte is unlikely to be the line break.
    if (r.Take(1) != "\n") r.Fail("a line ending after the value");
    StoredValue value;
    if (type == "i") {
      char* end = nullptr;
      errno = 0;
      long long v = std::strtoll(text.c_str(), &end, 10);
      // strtoll reads a wider type, so the 32-bit range is tested separately: 2147483648 parses
      // but is refused.
      if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) r.Fail("an int for \"" + key + "\"");
      value = static_cast<int32_t>(v);
    } else if (type == "f") {
      // Exactly the form FloatBits writes; eight hex digits always fit in 32 bits.
      if (text.size() != 8 || text.find_first_not_of("0123456789abcdef") != std::string::npos) r.Fail("a float for \"" + key + "\"");
      uint32_t bits = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
      float f;
      std::memcpy(&f, &bits, sizeof f);
      value = f;
    } else if (type == "s") {
      value = std::move(text);  // UTF-8 is checked on read, like every backend's strings
    } else {
      r.Fail("the type i, f or s");
    }
    // A map cannot hold a key twice, so a repeated key means that Serialise did not write this
    // file.
    if (!entries.emplace(std::move(key), std::move(value)).second) r.Fail("each key once");
  }
}

// An absent file gives an empty store and is not created until the first commit. A file that
// exists but has no bytes fails in Parse and counts as damaged.
std::unique_ptr<FileStore> FileStore::Open(const std::filesystem::path& path, std::function<void()> afterCommit) {
  std::unique_ptr<FileStore> store(new FileStore(path, std::move(afterCommit)));
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) throw StoreError("cannot create the folder for " + path.string() + ": " + ec.message());
  if (!std::filesystem::exists(path, ec)) return store;  // a first launch
  std::ifstream in(path, std::ios::binary);
  if (!in) throw StoreError("cannot read " + path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw StoreError("cannot read " + path.string());
  try {
    store->committed_ = Parse(bytes);
  } catch (const StoreError& e) {
    // The change of type matters to BackupShelf::Restore, which moves a damaged save aside but
    // leaves one alone that merely could not be read.
    throw DamagedSaveError(path.string() + ": " + e.what());
  }
  return store;
}

// The map's transparent comparison lets find take the string_view without building a string.
SavedStore::CommittedRead FileStore::ReadCommitted(std::string_view key) {
  auto it = committed_.find(key);
  if (it == committed_.end()) return {};
  return {CommittedRead::Status::Present, it->second, {}};
}

std::vector<std::pair<std::string, SavedStore::CommittedRead>> FileStore::ListCommitted() {
  std::vector<std::pair<std::string, CommittedRead>> rows;
  for (const auto& [key, value] : committed_) rows.emplace_back(key, CommittedRead{CommittedRead::Status::Present, value, {}});
  return rows;
}

namespace {

// Writes `bytes` to `target` whole or not at all: a synced temporary, then a rename.
void WriteWhole(const std::filesystem::path& target, const std::string& bytes) {
  // The temporary sits beside the target so that the rename stays within one file system. In a
  // backup folder its ".tmp" ending also keeps BackupShelf::List from taking it for a backup.
  std::filesystem::path temp = target;
  temp += ".tmp";
  if (!WriteFileSynced(temp, bytes)) {
    // Saved at once, because removing the temporary may change errno.
    int err = errno;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw StoreError("cannot write " + temp.string() + ": " + std::strerror(err));
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw StoreError("cannot replace " + target.string() + ": " + ec.message());
  }
}

}  // namespace

// Writes committed_ only, so changes not yet flushed are left out, and the store's own file is
// untouched.
void FileStore::CopyCommittedTo(const std::filesystem::path& target) {
  WriteWhole(target, Serialise(committed_));
  if (afterCommit_) afterCommit_();  // the browser's storage gets the backup too
}

void FileStore::Commit(const Batch& batch) {
  // The clear applies before the changes: {a, b} with clearAll and a change setting c ends as {c}.
  // A change without a value deletes its key, and deleting an absent key does nothing.
  auto next = batch.clearAll ? decltype(committed_){} : committed_;
  for (const auto& [key, change] : batch.changes) {
    if (change)
      next.insert_or_assign(key, *change);
    else if (auto it = next.find(key); it != next.end())
      next.erase(it);
  }
  // The old file stays whole until the rename: a failure anywhere before leaves it as it was.
  WriteWhole(path_, Serialise(next));
  // Reached only when the file has been replaced; if WriteWhole throws, committed_ still matches
  // the old file and the hook does not run.
  committed_ = std::move(next);
  if (afterCommit_) afterCommit_();
}

}  // namespace engine
