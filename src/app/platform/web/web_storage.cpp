/*
 * Mirrors a folder of Emscripten's in-memory file system in IndexedDB: mounting starts an
 * asynchronous read whose callback moves the shared state from 0 to 1, or to -1 on failure, and
 * writing back does nothing until that state is 1.
 */
#include "app/platform/web/web_storage.h"

#include <emscripten.h>

namespace app::platform::web {

// clang-format off
EM_JS(void, firetown_js_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  Module.firetownStorage = { state: 0, busy: false, again: false, synced: 0, failed: 0 };
  try {
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.error('firetown: cannot mount ' + path + ': ' + e);
    Module.firetownStorage.state = -1;
    return;
  }
  FS.syncfs(true, function(err) {
    if (err) console.error('firetown: the saved game could not be read from the browser: ' + err);
    Module.firetownStorage.state = err ? -1 : 1;
  });
});

EM_JS(int, firetown_js_storage_state, (), { return Module.firetownStorage ? Module.firetownStorage.state : 0; });

EM_JS(void, firetown_js_sync, (), {
  var s = Module.firetownStorage;
  if (!s || s.state !== 1) return;  // never write over a save we could not read
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  var done = function(err) {
    if (err) { s.failed++; console.error('firetown: saving to the browser failed: ' + err); }
    else s.synced++;
    // busy stays true through the follow-up run, so three requests made during one run set the
    // same flag and cost one extra run between them.
    if (s.again) { s.again = false; FS.syncfs(false, done); }
    else s.busy = false;
  };
  FS.syncfs(false, done);
});
// clang-format on

void StartLoadingStorage() { firetown_js_mount(kPersistDir); }
int StorageState() { return firetown_js_storage_state(); }
void SyncStorage() { firetown_js_sync(); }

}  // namespace app::platform::web
