#include "app/platform/web/web_storage.h"

#include <emscripten.h>

namespace app::platform::web {

// clang-format off
// Started already by the page's script (web/pre.js) before main; this only makes sure.
EM_JS(void, firetown_js_mount, (const char* dir), {
  Module.firetownMountStorage(UTF8ToString(dir));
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
