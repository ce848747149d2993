#pragma once
// The save on the browser's persistent file system: IndexedDB mounted at kPersistDir and
// read in before the game opens its store; after each flush the file system is synced back.
#include <filesystem>

namespace app::platform::web {

constexpr const char* kPersistDir = "/persist";

// Mounts the persistent folder and starts loading it from the browser's storage.
void StartLoadingStorage();
// 0 while loading, 1 when loaded, -1 when the browser's storage could not be read (the
// game then runs on a save that is not kept, and never overwrites the stored one).
int StorageState();
// Starts writing the folder back to the browser's storage; a sync asked for while one is
// running is folded into one more run after it.
void SyncStorage();

}  // namespace app::platform::web
