/*
 * Puts a counting layer between SQLite and its default file layer, and its own fsync and fdatasync
 * in front of the C library's. InstallIoCounter must run first, on the frame thread: it registers
 * a VFS whose Open wraps each file, and from then on SQLite's calls pass through the forwarding
 * functions here, which add to shared atomic counters. Time is recorded for the frame thread
 * alone, while bytes, syncs and locks are counted on whichever thread makes them. ReadIoCounts and
 * LongestFrameThreadCalls read the totals at any moment.
 */
#include "support/io_count.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace bench {
namespace {

std::atomic<int64_t> gFrameSyncs{0}, gSyncs{0}, gSaveBytes{0}, gJournalBytes{0}, gWrites{0}, gCheckpoints{0}, gFrameNanos{0};
// Until InstallIoCounter sets it, this id matches no running thread, so nothing is timed.
std::thread::id gFrameThread;
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gCounting;

// SQLite sees only base, which must stay the first member so that the sqlite3_file pointer can be
// cast back to this struct. The real layer's file object lies directly behind it in the same
// allocation.
struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool journal;
};

// Adds the time of one call to the frame thread's total when it is made there.
std::atomic<int64_t> gLongest[5];
// The index is the number given to Timed and the slot in gLongest, so the three must stay in step.
const char* const kCallNames[5] = {"read", "write", "truncate", "sync", "shared-memory lock"};

// Measures from construction to the end of the enclosing function. The return expression is
// evaluated before the destructor runs, so the forwarded call is included.
struct Timed {
  int call;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  explicit Timed(int which) : call(which) {}
  ~Timed() {
    if (std::this_thread::get_id() != gFrameThread) return;
    const int64_t nanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    gFrameNanos += nanos;
    // Compare and store need no exchange loop, because the frame thread is the sole writer past
    // the check above.
    if (nanos > gLongest[call]) gLongest[call] = nanos;
  }
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int Close(sqlite3_file* f) {
  int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  Timed t(0);
  return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
// Counts the bytes asked for, before the real write and whatever its result.
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  Timed t(1);
  (reinterpret_cast<CountingFile*>(f)->journal ? gJournalBytes : gSaveBytes) += n;
  return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Timed t(2);
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
// Not timed here: the real layer's sync ends in CountedSync, and a Timed in both places would add
// the same nanoseconds twice.
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  Timed t(4);
  // The write lock is slot 0 and the checkpoint lock slot 1 of the shared index.
  const int rc = Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  // A granted exclusive lock on a single slot marks the start of a write or a checkpoint. Unlocks,
  // shared locks, refused attempts and locks spanning several slots are left out.
  if (rc == SQLITE_OK && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE) && n == 1) {
    if (offset == 0) ++gWrites;
    if (offset == 1) ++gCheckpoints;
  }
  return rc;
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), o, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// Version 3 tells SQLite that the shared-memory and fetch methods exist. They forward unchecked,
// so the real layer must provide them too.
const sqlite3_io_methods kMethods = {3,        Close,       Read,       Write,     Truncate,   Sync,     FileSize,
                                     Lock,     Unlock,      CheckReserved, Control, SectorSize, Device, ShmMap,
                                     ShmLock,  ShmBarrier,  ShmUnmap,   Fetch,     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counting = reinterpret_cast<CountingFile*>(file);
  counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
  counting->journal = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
  const int rc = gReal->xOpen(gReal, name, counting->real, flags, outFlags);
  // SQLite calls xClose after a failed open if pMethods is set, so the wrapper has methods exactly
  // when the real file does.
  counting->base.pMethods = counting->real->pMethods ? &kMethods : nullptr;
  return rc;
}

}  // namespace
}  // namespace bench

// Every sync of the process, SQLite's and the game's own, is counted (and timed on the frame
// thread) here: the bench's definitions stand in front of the C library's.
namespace bench {
namespace {
int CountedSync(int (*real)(int), int fd) {
  Timed t(3);
  ++gSyncs;
  if (std::this_thread::get_id() == gFrameThread) ++gFrameSyncs;
  return real(fd);
}
}  // namespace
}  // namespace bench
extern "C" int fsync(int fd) {
  // RTLD_NEXT finds the definition after this one; a plain lookup could return this function and
  // recurse.
  static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return bench::CountedSync(real, fd);
}
extern "C" int fdatasync(int fd) {
  static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  return bench::CountedSync(real, fd);
}

namespace bench {

void InstallIoCounter() {
  gFrameThread = std::this_thread::get_id();
  // Must come before the registration below, which makes gCounting the default. A second call
  // would find gCounting here and Open would call itself.
  gReal = sqlite3_vfs_find(nullptr);
  gCounting = *gReal;
  gCounting.zName = "counting";
  // SQLite allocates this many bytes per file: the wrapper plus the real object that Open places
  // behind it.
  gCounting.szOsFile = static_cast<int>(sizeof(CountingFile)) + gReal->szOsFile;
  gCounting.xOpen = Open;
  sqlite3_vfs_register(&gCounting, 1);
}

IoCounts ReadIoCounts() {
  // The order must match the fields of IoCounts; they share one type, so a swap would still
  // compile. Each counter is loaded separately, so a call in progress may show in one and not yet
  // in another.
  return {gSyncs, gFrameSyncs, gSaveBytes, gJournalBytes, gWrites, gCheckpoints, gFrameNanos};
}

std::string LongestFrameThreadCalls() {
  std::string text;
  char part[64];
  for (int i = 0; i < 5; ++i) {
    std::snprintf(part, sizeof part, "%s%s %.3f ms", i ? ", " : "", kCallNames[i], static_cast<double>(gLongest[i]) / 1e6);
    text += part;
  }
  return text;
}

}  // namespace bench
