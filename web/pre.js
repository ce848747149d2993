// Runs inside the game's script before it starts (linked with --pre-js). The save's storage
// starts loading from IndexedDB as the runtime comes up, while the data unpacks and the
// renderer starts, so the game's first frame seldom waits for it.
Module['firetownMountStorage'] = function(path) {
  if (Module.firetownStorage) return;  // already loading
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
};
Module['preRun'] = Module['preRun'] || [];
// The folder is the game's kPersistDir (src/app/platform/web/web_storage.h).
Module['preRun'].push(function() { Module.firetownMountStorage('/persist'); });
