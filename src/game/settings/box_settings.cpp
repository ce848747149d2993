/*
 * Runs the settings, restore and confirm panels: the button handlers fetch the game manager, save
 * keeper and clipboard from the world, act through them and rewrite the texts. An import or a
 * reset takes two steps: its handler only describes the change and opens the confirm panel, then
 * ButConfirm carries out what confirming_ holds. Restoring works on backups_, a list taken when
 * that panel opens, with shown_ as the position in it. The manager, keeper and clipboard may be
 * null, so handlers check them before use.
 */
#include "game/settings/box_settings.h"

#include <cctype>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/save_code.h"
#include "engine/world.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/settings/save_summary.h"

namespace game {
namespace {

// A null object is skipped, so callers can pass panel fields that the scene leaves unset.
void Show(engine::Object* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void Enable(engine::Button* button, bool enabled) {
  if (button != nullptr) button->interactable = enabled;
}

// A refusal in lines that fit a panel: "The save code is damaged:\nits checksum ...".
std::string Lines(std::string why) {
  // The cast matters because toupper is undefined for a negative char. An empty text skips this
  // step and comes back as a lone full stop.
  if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
  // Only the first colon and the first bracket break the text: "bad code: sum 1 (not 2)" becomes
  // the three lines "Bad code:", "sum 1" and "(not 2).".
  if (size_t colon = why.find(": "); colon != std::string::npos) why.replace(colon, 2, ":\n");
  if (size_t bracket = why.find(" ("); bracket != std::string::npos) why.replace(bracket, 2, "\n(");
  return why + ".";
}

void Tap(engine::World* world) {
  if (GameManager* gm = GameManager::Of(world)) gm->PlayOneShot(gm->clipButtonTap);
}

}  // namespace

// Each handler is registered under a string, so renaming a method here does not change the name it
// is called by.
BoxSettings::BoxSettings() {
  RegisterCall("ShowBox", &BoxSettings::ShowBox);
  RegisterCall("ButCloseBox", &BoxSettings::ButCloseBox);
  RegisterCall("ButMusic", &BoxSettings::ButMusic);
  RegisterCall("ButSound", &BoxSettings::ButSound);
  RegisterCall("ButVibration", &BoxSettings::ButVibration);
  RegisterCall("ButExport", &BoxSettings::ButExport);
  RegisterCall("ButImport", &BoxSettings::ButImport);
  RegisterCall("ButRestore", &BoxSettings::ButRestore);
  RegisterCall("ButReset", &BoxSettings::ButReset);
  RegisterCall("ButConfirm", &BoxSettings::ButConfirm);
  RegisterCall("ButCloseConfirm", &BoxSettings::ButCloseConfirm);
  RegisterCall("ButOlder", &BoxSettings::ButOlder);
  RegisterCall("ButNewer", &BoxSettings::ButNewer);
  RegisterCall("ButRestoreBackup", &BoxSettings::ButRestoreBackup);
  RegisterCall("ButCloseRestore", &BoxSettings::ButCloseRestore);
  RegisterCall("ButNewGame", &BoxSettings::ButNewGame);
}

void BoxSettings::Reflect(engine::Reflector& r) {
  r.Field("boxSettings", boxSettings);
  r.Field("textMusic", textMusic);
  r.Field("textSound", textSound);
  r.Field("textVibration", textVibration);
  r.Field("butVibration", butVibration);
  r.Field("butRestore", butRestore);
  r.Field("textMessage", textMessage);
  r.Field("textStorage", textStorage);
  r.Field("textVersion", textVersion);
  r.Field("boxRestore", boxRestore);
  r.Field("textRestoreTitle", textRestoreTitle);
  r.Field("textRestoreInfo", textRestoreInfo);
  r.Field("textBackupNumber", textBackupNumber);
  r.Field("textBackupDate", textBackupDate);
  r.Field("textBackupSummary", textBackupSummary);
  r.Field("butRestoreBackup", butRestoreBackup);
  r.Field("butOlder", butOlder);
  r.Field("butNewer", butNewer);
  r.Field("butNewGame", butNewGame);
  r.Field("butCloseRestore", butCloseRestore);
  r.Field("boxConfirm", boxConfirm);
  r.Field("textConfirmTitle", textConfirmTitle);
  r.Field("textConfirmBody", textConfirmBody);
  r.Field("textConfirmButton", textConfirmButton);
}

void BoxSettings::Start() {
  engine::SaveKeeper* keeper = world()->saveKeeper();
  if (keeper != nullptr && keeper->damage()) OpenRestore(true);
}

// The result has one entry per listed map, in the same order, because SummariseSave uses the saved
// city index as a position in it. A null map or one without a City adds an empty name; skipping it
// would shift every later city.
std::vector<std::string> BoxSettings::CityNames() const {
  std::vector<std::string> names;
  if (const GameManager* gm = GameManager::Of(world())) {
    for (engine::Object* city : gm->listLevelMap) {
      const City* c = city != nullptr ? city->GetComponent<City>() : nullptr;
      names.push_back(c != nullptr ? c->nameMap : "");
    }
  }
  return names;
}

void BoxSettings::Say(const std::string& message) { SetText(textMessage, message); }

// ---- settings ----

void BoxSettings::RefreshSettings() {
  const GameManager* gm = GameManager::Of(world());
  if (gm != nullptr) {
    SetText(textMusic, gm->volumeMusic == 1 ? "MUSIC: ON" : "MUSIC: OFF");
    SetText(textSound, gm->volumeSound == 1 ? "SOUND: ON" : "SOUND: OFF");
    // Vibration goes with the sound effects: with them off it is off and its switch rests.
    SetText(textVibration, gm->volumeSound == 1 && gm->vibrationOn == 1 ? "VIBRATION: ON" : "VIBRATION: OFF");
    // Uses the same condition as the guard in ButVibration, so the switch rests exactly when a
    // press would be ignored.
    Enable(butVibration, gm->volumeSound == 1);
  }
  engine::SaveKeeper* keeper = world()->saveKeeper();
  // The backups are asked for on each refresh, so the button follows the list as it is when the
  // panel opens or a switch changes.
  Enable(butRestore, keeper != nullptr && !keeper->Backups().empty());
  SetText(textStorage, keeper != nullptr ? keeper->StorageNote() : "");
  SetText(textVersion, "Firetown " + (keeper != nullptr ? keeper->Version() : std::string()));
}

// The message of the previous visit is cleared and the texts are refreshed before the panel
// becomes visible.
void BoxSettings::ShowBox() {
  Tap(world());
  Say("");
  RefreshSettings();
  Show(boxSettings, true);
}

void BoxSettings::ButCloseBox() {
  if (GameManager* gm = GameManager::Of(world())) gm->PlayOneShot(gm->clipCloseBox);
  Show(boxSettings, false);
}

// The manager changes the setting and the labels are then read back from it, so this component
// keeps no copy that could disagree.
void BoxSettings::ButMusic() {
  if (GameManager* gm = GameManager::Of(world())) gm->ButMusicChange();
  RefreshSettings();
}

void BoxSettings::ButSound() {
  if (GameManager* gm = GameManager::Of(world())) gm->ButSoundChange();
  RefreshSettings();
  Tap(world());  // heard only when sound is now on
}

void BoxSettings::ButVibration() {
  GameManager* gm = GameManager::Of(world());
  // Checked here as well as on the button, so a call that arrives by another way cannot change
  // vibration while sound is off.
  if (gm == nullptr || gm->volumeSound != 1) return;
  gm->ButVibrationChange();
  RefreshSettings();
  Tap(world());
  gm->Vibrate(gm->timeVibrateCollect);  // a taste of it when turned on
}

void BoxSettings::ButExport() {
  Tap(world());
  engine::SaveKeeper* keeper = world()->saveKeeper();
  engine::Clipboard* clipboard = world()->clipboard();
  if (keeper == nullptr || clipboard == nullptr) {
    Say("Save codes are not available here.");
    return;
  }
  const std::string code = keeper->ExportCode();
  // The download is offered before the clipboard is tried and whatever the clipboard then answers;
  // the message below reports only on the copy.
  clipboard->OfferDownload("firetown-save.txt", code);
  if (clipboard->SetText(code)) {
    Say("Save code copied (" + std::to_string(code.size()) + " characters).\nPaste it into Import on your other device.");
  } else {
    Say("The clipboard could not be reached:\nthe code was not copied.");
  }
}

void BoxSettings::ButImport() {
  Tap(world());
  engine::Clipboard* clipboard = world()->clipboard();
  if (world()->saveKeeper() == nullptr || clipboard == nullptr) {
    Say("Save codes are not available here.");
    return;
  }
  const std::optional<std::string> text = clipboard->GetText();
  if (!text) {
    Say("Copy a save code first, then press Import.");
    return;
  }
  try {
    // The code is decoded before anything is asked, so a damaged one ends in a message and the
    // confirm panel never opens. The entries wait in importing_ until ButConfirm hands them over
    // or ButCloseConfirm drops them.
    importing_ = engine::DecodeSaveCode(*text);
  } catch (const engine::SaveCodeError& e) {
    Say(Lines(e.what()) + "\nNothing was changed.");
    return;
  }
  const SaveSummary summary = SummariseSave(importing_, CityNames());
  OpenConfirm(Confirming::Import, "IMPORT SAVE?",
              "This code holds\n" + DescribeSave(summary) + "\nIt replaces the game on this device;\na backup of this game is kept.",
              "REPLACE");
}

void BoxSettings::ButReset() {
  Tap(world());
  // These entries serve only the description in the panel; the reset itself is left to
  // ResetSaveData. Without a store the list stays empty and the summary shows its defaults.
  engine::SaveEntries now;
  if (world()->hasStore()) {
    for (auto& entry : world()->store().List()) now.emplace(std::move(entry.key), std::move(entry.value));
  }
  OpenConfirm(Confirming::Reset, "RESET PROGRESS?",
              "Everything is lost:\n" + DescribeSave(SummariseSave(now, CityNames())) +
                  ",\nevery building and quest.\nA backup is taken first:\nRestore brings it back.",
              "RESET");
}

// ---- confirm ----

void BoxSettings::OpenConfirm(Confirming what, const std::string& title, const std::string& body,
                              const std::string& button) {
  // One panel serves both questions, so this value alone tells ButConfirm which action the player
  // agreed to.
  confirming_ = what;
  SetText(textConfirmTitle, title);
  SetText(textConfirmBody, body);
  SetText(textConfirmButton, button);
  Show(boxConfirm, true);
}

void BoxSettings::ButConfirm() {
  Tap(world());
  // The choice is copied and cleared before acting, so a second press finds Nothing and does not
  // repeat the import or reset.
  const Confirming what = confirming_;
  confirming_ = Confirming::Nothing;
  Show(boxConfirm, false);
  engine::SaveKeeper* keeper = world()->saveKeeper();
  if (what == Confirming::Import && keeper != nullptr) {
    keeper->RequestImport(std::move(importing_));
    Say("Importing...");
  } else if (what == Confirming::Reset) {
    if (GameManager* gm = GameManager::Of(world())) gm->ResetSaveData();  // takes the backup first
  }
}

void BoxSettings::ButCloseConfirm() {
  if (GameManager* gm = GameManager::Of(world())) gm->PlayOneShot(gm->clipCloseBox);
  // Cancelling forgets the choice and the decoded entries, so neither outlives the question.
  confirming_ = Confirming::Nothing;
  importing_.clear();
  Show(boxConfirm, false);
}

// ---- restore ----

void BoxSettings::ButRestore() {
  Tap(world());
  OpenRestore(false);
}

void BoxSettings::OpenRestore(bool damaged) {
  engine::SaveKeeper* keeper = world()->saveKeeper();
  damaged_ = damaged;
  // This copy is what the older and newer buttons walk through; it is not read again until the
  // panel is reopened. Without a keeper it is empty, and ShowBackup then says so.
  backups_ = keeper != nullptr ? keeper->Backups() : std::vector<engine::BackupView>{};
  shown_ = 0;
  // Exactly one of these two is offered: a new game after a damaged save, closing otherwise.
  Show(butNewGame, damaged);
  Show(butCloseRestore, !damaged);
  if (damaged) {
    SetText(textRestoreTitle, "SAVE DAMAGED");
    SetText(textRestoreInfo, backups_.empty()
                                 ? "Your saved game could not be read,\nand there is no backup of it.\nThe damaged file will be kept aside."
                                 : "Your saved game could not be read.\nThe damaged file will be kept aside.\nRestore the newest good backup?");
  } else {
    SetText(textRestoreTitle, "RESTORE BACKUP");
    SetText(textRestoreInfo, "Your game as it is now is kept\nas a backup too: a restore can be undone.");
  }
  ShowBackup();
  Show(boxRestore, true);
}

void BoxSettings::ShowBackup() {
  const bool any = !backups_.empty();
  Enable(butRestoreBackup, any);
  // Written as shown_ + 1 < size because size() - 1 would wrap round to a huge number on an empty
  // list. With three backups and shown_ at 1, both buttons work; at 2 only the newer one does.
  Enable(butOlder, any && shown_ + 1 < backups_.size());
  Enable(butNewer, any && shown_ > 0);
  if (!any) {
    SetText(textBackupNumber, "NO BACKUP");
    SetText(textBackupDate, "");
    SetText(textBackupSummary, "");
    return;
  }
  const engine::BackupView& backup = backups_[shown_];
  // Position 0 is labelled the newest and counting starts at 1, so shown_ = 0 of 3 reads "NEWEST
  // BACKUP 1 OF 3" and shown_ = 2 reads "BACKUP 3 OF 3".
  SetText(textBackupNumber, std::string(shown_ == 0 ? "NEWEST " : "") + "BACKUP " + std::to_string(shown_ + 1) +
                                " OF " + std::to_string(backups_.size()));
  SetText(textBackupDate, backup.date);
  SetText(textBackupSummary, DescribeSave(SummariseSave(backup.entries, CityNames())));
}

void BoxSettings::ButOlder() {
  // The limit is tested again here, so shown_ stays a valid position whatever the button's state.
  if (shown_ + 1 < backups_.size()) ++shown_;
  Tap(world());
  ShowBackup();
}

void BoxSettings::ButNewer() {
  if (shown_ > 0) --shown_;
  Tap(world());
  ShowBackup();
}

void BoxSettings::ButRestoreBackup() {
  engine::SaveKeeper* keeper = world()->saveKeeper();
  // An empty list is caught here too, since shown_ is then 0 and not below the size of 0.
  if (keeper == nullptr || shown_ >= backups_.size()) return;
  Tap(world());
  // The keeper is given the backup's own number, not its position in the list.
  keeper->RequestRestore(backups_[shown_].number);
  Enable(butRestoreBackup, false);  // once: the game restarts after this frame
}

void BoxSettings::ButCloseRestore() {
  if (damaged_) return;  // the player must choose: restore or a new game
  if (GameManager* gm = GameManager::Of(world())) gm->PlayOneShot(gm->clipCloseBox);
  Show(boxRestore, false);
}

// Asks the keeper directly, without the confirm panel; OpenRestore shows this button only after a
// damaged save.
void BoxSettings::ButNewGame() {
  engine::SaveKeeper* keeper = world()->saveKeeper();
  if (keeper == nullptr) return;
  Tap(world());
  keeper->RequestNewGame();
}

}  // namespace game
