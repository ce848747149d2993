// Runs inside the game's script before it starts (linked with --pre-js). The save's storage
// is read from IndexedDB before main runs: IndexedDB answers between tasks, and main's long
// start (the renderer) would hold its answers back, so the game starts once it has them. A
// browser whose storage does not answer in time starts anyway; the game then waits for it.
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
  var waiting = true;
  var go = function() {
    if (!waiting) return;
    waiting = false;
    removeRunDependency('firetown-storage');
  };
  addRunDependency('firetown-storage');
  setTimeout(go, 3000);
  FS.syncfs(true, function(err) {
    if (err) console.error('firetown: the saved game could not be read from the browser: ' + err);
    Module.firetownStorage.state = err ? -1 : 1;
    go();
  });
};
Module['preRun'] = Module['preRun'] || [];
// The folder is the game's kPersistDir (src/app/platform/web/web_storage.h).
Module['preRun'].push(function() { Module.firetownMountStorage('/persist'); });
