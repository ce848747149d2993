#pragma once
// The settings panel and the two panels it leads to, all run by one component that stays
// active (so it can open the restore panel on the first frame after a damaged save):
//   settings    music, sound and vibration switches, Export (the save code to the clipboard), Import
//               (a pasted code, shown and confirmed), Restore a backup, Reset progress
//               (confirmed, with a backup taken first), the storage note and the version;
//   restore     one backup at a time (date, money, city, managers), older / newer, restore;
//               after a damaged save it opens by itself, without a close button, and offers
//               a new game instead;
//   confirm     what an import or a reset will replace, and the button that does it.
// The save itself is the app's business: this component asks through engine::SaveKeeper.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/store/save_keeper.h"
#include "engine/ui.h"

namespace game {

class BoxSettings : public engine::Behaviour<BoxSettings> {
 public:
  BoxSettings();

  // ---- settings ----
  engine::Object* boxSettings = nullptr;
  engine::Text* textMusic = nullptr;
  engine::Text* textSound = nullptr;
  engine::Text* textVibration = nullptr;
  engine::Button* butVibration = nullptr;  // interactable while the sound effects are on
  engine::Button* butRestore = nullptr;  // interactable while there is a backup
  engine::Text* textMessage = nullptr;   // what the last button did
  engine::Text* textStorage = nullptr;
  engine::Text* textVersion = nullptr;
  // ---- restore ----
  engine::Object* boxRestore = nullptr;
  engine::Text* textRestoreTitle = nullptr;
  engine::Text* textRestoreInfo = nullptr;
  engine::Text* textBackupNumber = nullptr;
  engine::Text* textBackupDate = nullptr;
  engine::Text* textBackupSummary = nullptr;
  engine::Button* butRestoreBackup = nullptr;
  engine::Button* butOlder = nullptr;
  engine::Button* butNewer = nullptr;
  engine::Object* butNewGame = nullptr;       // shown after a damaged save
  engine::Object* butCloseRestore = nullptr;  // hidden after a damaged save
  // ---- confirm ----
  engine::Object* boxConfirm = nullptr;
  engine::Text* textConfirmTitle = nullptr;
  engine::Text* textConfirmBody = nullptr;
  engine::Text* textConfirmButton = nullptr;

  void Start() override;
  void Reflect(engine::Reflector& r) override;

  void ShowBox();
  void ButCloseBox();
  void ButMusic();
  void ButSound();
  void ButVibration();
  void ButExport();
  void ButImport();
  void ButRestore();
  void ButReset();
  void ButConfirm();
  void ButCloseConfirm();
  void ButOlder();
  void ButNewer();
  void ButRestoreBackup();
  void ButCloseRestore();
  void ButNewGame();

 private:
  enum class Confirming { Nothing, Import, Reset };
  void RefreshSettings();
  void ShowBackup();
  void OpenRestore(bool damaged);
  void OpenConfirm(Confirming what, const std::string& title, const std::string& body, const std::string& button);
  void Say(const std::string& message);
  std::vector<std::string> CityNames() const;

  std::vector<engine::BackupView> backups_;
  size_t shown_ = 0;
  bool damaged_ = false;
  Confirming confirming_ = Confirming::Nothing;
  engine::SaveEntries importing_;
};

}  // namespace game
