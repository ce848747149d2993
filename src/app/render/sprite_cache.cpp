/*
 * Stores a painted sprite set as one flat binary file, reads it back, and computes the 64-bit hash
 * that tells whether a stored file still fits. The header carries a magic and that hash, and the
 * reader checks both before it looks at the rest. Writer and reader must pass through the same
 * fields in the same order and widths, since nothing in the file describes its layout. Numbers are
 * kept in the machine's own byte order. The reader fills a local set and hands it over only when
 * the last byte has checked out.
 */
#include "app/render/sprite_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "engine/file_bytes.h"

#ifndef FIRETOWN_PAINTER_STAMP
// Without a stamp from the build this part of the key is constant, so a change to the painting
// code alone leaves the key as it was.
#define FIRETOWN_PAINTER_STAMP "unstamped"
#endif

namespace app::render {
namespace {

// Eight bytes with no closing zero, hence memcmp with a fixed length. Change it with the record
// layout, so that files in the old layout are refused before their fields are misread.
constexpr char kMagic[8] = {'F', 'T', 'S', 'P', 'R', 'C', '2', '\n'};
constexpr uint32_t kMaxCount = 1 << 20;
constexpr uint32_t kMaxSide = 1 << 14;

// A running hash: the same pieces fed in another order give another key.
struct Hash {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void Add(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // The zero byte ends each string, so "ab" then "c" does not hash like "a" then "bc".
  void Add(const std::string& s) {
    Add(s.data(), s.size());
    Add("\0", 1);
  }
  void Add(uint64_t v) { Add(&v, sizeof v); }
};

// A file's part of the key: its name (not its folder: the browser build finds the same files
// elsewhere) and its bytes, or with `sizeOnly` its size (the fonts, large and rarely changed).
void AddFile(Hash& hash, const std::filesystem::path& file, bool sizeOnly) {
  hash.Add(file.filename().string());
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // The name is already in, so a file that appears later, or can be sized again, changes the key.
  if (ec) return hash.Add(std::string("missing"));
  hash.Add(static_cast<uint64_t>(size));
  if (sizeOnly) return;
  std::string bytes;
  if (!engine::ReadWholeFile(file, bytes)) bytes.clear();
  hash.Add(bytes);
}

// Empty where the link cannot be read; SpriteCachePlaces then leaves out the place beside the
// executable.
std::filesystem::path Executable() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
#endif
}

// Writes the raw bytes of T. Callers spell out T so that the width on disk stays fixed, whatever
// the width of the member it comes from.
template <class T>
void Put(std::ostream& out, T v) {
  out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
void PutString(std::ostream& out, const std::string& s) {
  Put<uint32_t>(out, static_cast<uint32_t>(s.size()));
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
}
template <class T>
bool Get(std::istream& in, T& v) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}
// The length is checked before the resize, so a damaged one cannot ask for more than 1,048,576
// bytes.
bool GetString(std::istream& in, std::string& s) {
  uint32_t n = 0;
  if (!Get(in, n) || n > (1u << 20)) return false;
  s.resize(n);
  return static_cast<bool>(in.read(s.data(), n));
}

}  // namespace

uint64_t SpriteCacheKey(const std::vector<std::string>& recipeTexts, const std::vector<std::filesystem::path>& pictureDirs,
                        const std::vector<std::filesystem::path>& fontFiles) {
  Hash hash;
  hash.Add(std::string(FIRETOWN_PAINTER_STAMP));
  for (const auto& text : recipeTexts) hash.Add(text);
  for (const auto& dir : pictureDirs) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A folder that cannot be opened sets ec and gives no files, so it hashes as an empty one.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
      files.push_back(it->path());
    // Directory order is unspecified; unsorted, the same files could give different keys.
    std::sort(files.begin(), files.end());
    // The count marks where one folder's files end, so moving a file to the next folder changes
    // the key.
    hash.Add(static_cast<uint64_t>(files.size()));
    for (const auto& f : files) AddFile(hash, f, false);
  }
  for (const auto& f : fontFiles) AddFile(hash, f, true);
  return hash.h;
}

std::vector<std::filesystem::path> SpriteCachePlaces(uint64_t key) {
#ifdef __EMSCRIPTEN__
  (void)key;
  return {"/firetown-sprites.cache"};  // packed into the page's data by the build
#endif
  std::vector<std::filesystem::path> places;
  std::filesystem::path exe = Executable();
  if (!exe.empty()) places.push_back(exe.parent_path() / "firetown-sprites.cache");
  std::filesystem::path cache;
  // A variable set to nothing counts as unset. With neither one usable there is no player's cache
  // file in the list.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    cache = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    cache = std::filesystem::path(home) / ".cache";
  // The name takes 8 + 16 + 6 characters and a closing zero, 31 of the 40 bytes.
  char name[40];
  std::snprintf(name, sizeof name, "sprites-%016llx.cache", static_cast<unsigned long long>(key));
  if (!cache.empty()) places.push_back(cache / "firetown" / name);
  return places;
}

CacheRead ReadSpriteCache(const std::filesystem::path& file, uint64_t key, PaintedSet& out) {
  out = {};
  std::ifstream in(file, std::ios::binary);
  if (!in) return CacheRead::missing;
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return CacheRead::damaged;
  // A damaged count or side must not ask for more memory than the file could fill.
  auto fits = [&](uint64_t bytes) {
    // tellg gives -1 on a failed stream, which must be caught before the cast turns it into a huge
    // number.
    auto at = in.tellg();
    return at >= 0 && static_cast<uint64_t>(at) + bytes <= size;
  };
  char magic[8];
  uint64_t storedKey = 0;
  uint32_t count = 0;
  if (!in.read(magic, 8) || std::memcmp(magic, kMagic, 8) != 0 || !Get(in, storedKey)) return CacheRead::damaged;
  // Stale is told apart from damaged only once the magic has matched; the rest of the file is not
  // looked at.
  if (storedKey != key) return CacheRead::stale;
  PaintedSet set;
  // A lower bound: a sprite with an empty name and no pixels already takes 36 bytes, so this
  // refuses no good file, yet stops a wild count before the resize.
  if (!Get(in, count) || count > kMaxCount || !fits(uint64_t{count} * 28)) return CacheRead::damaged;
  set.sprites.resize(count);
  for (PaintedSprite& s : set.sprites) {
    int32_t w = 0, h = 0, bw = 0, bh = 0;
    if (!GetString(in, s.name) || !Get(in, w) || !Get(in, h) || !Get(in, bw) || !Get(in, bh)) return CacheRead::damaged;
    for (int& b : s.meta.border)
      if (!Get(in, b)) return CacheRead::damaged;
    // Negative sides go first, as the casts would hide them. The largest picture allowed is 16384
    // × 16384 × 4 bytes, 1 GiB, which 64-bit arithmetic holds without overflow.
    if (bw < 0 || bh < 0 || static_cast<uint32_t>(bw) > kMaxSide || static_cast<uint32_t>(bh) > kMaxSide ||
        !fits(uint64_t(bw) * uint64_t(bh) * 4))
      return CacheRead::damaged;
    s.meta.width = w;
    s.meta.height = h;
    s.bitmap = Bitmap(bw, bh);
    if (!in.read(reinterpret_cast<char*>(s.bitmap.pixels.data()), static_cast<std::streamsize>(s.bitmap.pixels.size())))
      return CacheRead::damaged;
  }
  // Four bytes is the length in front of each string, the least a problem can take.
  if (!Get(in, count) || count > kMaxCount || !fits(uint64_t{count} * 4)) return CacheRead::damaged;
  set.problems.resize(count);
  for (auto& p : set.problems)
    if (!GetString(in, p)) return CacheRead::damaged;
  if (!Get(in, count) || count > kMaxCount || !fits(uint64_t{count} * 28)) return CacheRead::damaged;
  set.glyphs.resize(count);
  for (BakedGlyph& g : set.glyphs) {
    int32_t w = 0, h = 0;
    if (!Get(in, g.codepoint) || !Get(in, g.xOffset) || !Get(in, g.yOffset) || !Get(in, g.advance) || !Get(in, w) ||
        !Get(in, h))
      return CacheRead::damaged;
    if (w < 0 || h < 0 || static_cast<uint32_t>(w) > kMaxSide || static_cast<uint32_t>(h) > kMaxSide ||
        !fits(uint64_t(w) * uint64_t(h) * 4))
      return CacheRead::damaged;
    g.bitmap = Bitmap(w, h);
    if (!in.read(reinterpret_cast<char*>(g.bitmap.pixels.data()), static_cast<std::streamsize>(g.bitmap.pixels.size())))
      return CacheRead::damaged;
  }
  // Anything after the set is not ours: a file written over by something else.
  if (in.peek() != std::char_traits<char>::eof()) return CacheRead::damaged;
  out = std::move(set);
  return CacheRead::ok;
}

bool WriteSpriteCache(const std::filesystem::path& file, uint64_t key, const PaintedSet& set) {
  std::error_code ec;
  // A failure here is not looked at: it shows when the file below cannot be opened.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  // The temporary file sits in the same folder, so the rename stays within one file system.
  temp += ".tmp" + std::to_string(static_cast<long>(getpid()));  // several games may start at once
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(kMagic, 8);
    Put<uint64_t>(out, key);
    Put<uint32_t>(out, static_cast<uint32_t>(set.sprites.size()));
    for (const PaintedSprite& s : set.sprites) {
      PutString(out, s.name);
      Put<int32_t>(out, s.meta.width);
      Put<int32_t>(out, s.meta.height);
      Put<int32_t>(out, s.bitmap.width);
      Put<int32_t>(out, s.bitmap.height);
      for (int b : s.meta.border) Put<int32_t>(out, b);
      // The pixel byte count is not stored: the reader derives it from the two bitmap sides
      // written above.
      out.write(reinterpret_cast<const char*>(s.bitmap.pixels.data()), static_cast<std::streamsize>(s.bitmap.pixels.size()));
    }
    Put<uint32_t>(out, static_cast<uint32_t>(set.problems.size()));
    for (const auto& p : set.problems) PutString(out, p);
    Put<uint32_t>(out, static_cast<uint32_t>(set.glyphs.size()));
    for (const BakedGlyph& g : set.glyphs) {
      Put<uint32_t>(out, g.codepoint);
      Put<float>(out, g.xOffset);
      Put<float>(out, g.yOffset);
      Put<float>(out, g.advance);
      Put<int32_t>(out, g.bitmap.width);
      Put<int32_t>(out, g.bitmap.height);
      out.write(reinterpret_cast<const char*>(g.bitmap.pixels.data()), static_cast<std::streamsize>(g.bitmap.pixels.size()));
    }
    // A failed write leaves the stream in its failed state, so this one test covers all the writes
    // above.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The block above has closed the stream, so the whole file is in place before it takes the real
  // name; a reader finds the old file or the new one, not half of one.
  std::filesystem::rename(temp, file, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace app::render
