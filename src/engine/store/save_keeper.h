#pragma once
// What the game's settings and restore panels ask of the app about the save: its backups,
// its save code, replacing it, and the device's clipboard. The app implements it (the
// session natively, headless and in the browser); the game only calls it. Every replacement
// is done by the app after the frame that asked, on a closed store, and the game then starts
// again on the new save, as a phone app would after a restore.
#include <optional>
#include <string>
#include <vector>

#include "engine/store/store.h"

namespace engine {

struct BackupView {
  int number = 0;     // as `firetown save backups` numbers it (1 = the newest)
  std::string date;   // "2026-12-24 15:30"
  SaveEntries entries;
};

// The save of this launch could not be opened: the game runs on a copy in memory (of the
// newest good backup, or empty) while the restore panel asks what to do.
struct SaveDamage {
  std::string reason;                // why the save could not be opened
  std::string file;                  // the damaged file's name
  std::optional<BackupView> backup;  // the newest good backup, when there is one
};

class SaveKeeper {
 public:
  virtual ~SaveKeeper() = default;

  // Set when this launch found the save damaged.
  virtual const std::optional<SaveDamage>& damage() const = 0;
  // The backups that open, newest first.
  virtual std::vector<BackupView> Backups() = 0;
  // A backup of the save as it is now (flushed first); false when it could not be made.
  virtual bool BackupNow() = 0;
  // The save as a save code (everything written so far, pending writes included).
  virtual std::string ExportCode() = 0;

  // After this frame: the game quits, the change is made and the game starts again on it.
  // Restore: backup `number` takes the save's place (the save it replaces is kept).
  virtual void RequestRestore(int number) = 0;
  // Import: the entries of a checked save code replace the save (a backup is taken first).
  virtual void RequestImport(SaveEntries entries) = 0;
  // After a damaged save, without a backup or declining it: the damaged file is moved aside
  // and a new game starts.
  virtual void RequestNewGame() = 0;

  // The browser's answer about keeping the site's storage ("" where that does not apply).
  virtual std::string StorageNote() = 0;
  // The game's version as the build names it ("0.1.0").
  virtual std::string Version() = 0;
};

// The device's clipboard (the window's, the browser's; in memory headless).
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool SetText(const std::string& text) = 0;
  // Text to import: the clipboard natively, a text box in the browser. Nothing when the
  // player gave none.
  virtual std::optional<std::string> GetText() = 0;
  // The browser also offers the code as a file download; elsewhere nothing.
  virtual void OfferDownload(const std::string& fileName, const std::string& text) {
    (void)fileName;
    (void)text;
  }
};

// The clipboard of a headless run: scripts set and read it.
class MemoryClipboard : public Clipboard {
 public:
  bool SetText(const std::string& value) override {
    text = value;
    return true;
  }
  std::optional<std::string> GetText() override {
    if (text.empty()) return std::nullopt;
    return text;
  }
  std::string text;
};

}  // namespace engine
