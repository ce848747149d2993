#pragma once
// Counts what SQLite asks of the disk, for the save-cost bench: syncs, bytes written (to the
// save and to its journal), write transactions and checkpoints, and how long the calls made
// on the frame thread took. It wraps the system's default file layer, so it measures the
// game's store as it is, without hooks in it.
#include <cstdint>
#include <string>

namespace bench {

struct IoCounts {
  int64_t syncs = 0;
  int64_t frameThreadSyncs = 0;  // of them, made on the thread that installed the counter
  int64_t bytesToSave = 0;     // the main file
  int64_t bytesToJournal = 0;  // the -wal (and any rollback journal)
  int64_t writeTransactions = 0;
  int64_t checkpoints = 0;
  int64_t frameThreadNanos = 0;  // time inside file calls made on the thread that installed the counter
};

// Makes the counting layer SQLite's default; call before any save is opened.
void InstallIoCounter();
IoCounts ReadIoCounts();
// The longest single call of each kind on the frame thread so far ("write 0.012 ms, ...").
std::string LongestFrameThreadCalls();

}  // namespace bench
