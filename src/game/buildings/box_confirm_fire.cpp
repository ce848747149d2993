#include "game/buildings/box_confirm_fire.h"

#include "engine/object.h"
#include "engine/reflect.h"
#include "game/bignum/string_math.h"
#include "game/core/city.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"

namespace game {

namespace {
bool Affordable(engine::World* world, const std::string& price) {
  GameManager* gm = GameManager::Of(world);
  return gm != nullptr && gm->wallet().CanPay(Currency::Money, price);
}
}  // namespace

BoxConfirmFire::BoxConfirmFire() {
  RegisterCall("RecheckMoney", &BoxConfirmFire::RecheckMoney);
  RegisterCall("ButConfirm", &BoxConfirmFire::ButConfirm);
  RegisterCall("ButCloseBox", &BoxConfirmFire::ButCloseBox);
}

void BoxConfirmFire::ShowBox(const std::string& iconBuild, const std::string& nameBuild,
                             const std::string& costBuild) {
  SetSprite(iconBuilding, iconBuild);
  costFireFight = costBuild;
  SetText(textName, "BUILDING: " + nameBuild);
  SetText(textCost, "COST: " + ShortAmount(costBuild, true));
  RecheckMoney();
}

void BoxConfirmFire::RecheckMoney() {
  const bool affordable = Affordable(world(), costFireFight);
  if (butConfirm != nullptr) butConfirm->interactable = affordable;
  // One pending recheck at most, however often the panel is shown.
  CancelInvoke("RecheckMoney");
  if (!affordable) Invoke("RecheckMoney", 1);
}

void BoxConfirmFire::ButCloseBox() {
  CancelInvoke();
  object()->SetActive(false);
}

void BoxConfirmFire::ButConfirm() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  // The wallet may have shrunk since the button was last turned on (a purchase elsewhere
  // within the recheck second): charging then would take more than the wallet holds.
  if (!Affordable(world(), costFireFight)) {
    RecheckMoney();
    return;
  }
  // A price is paid only for a truck that leaves: the newest one waits at the start and a
  // building still lacks firemen.
  // Paid like the call button, through the escrow; the panel closes once the truck left (the
  // city's spawn timer runs then).
  const City* city = gm->GetCurrentCity();
  if (city == nullptr || city->runSpawnFirecar) return;
  Emit(*world(), TruckCallAsked{costFireFight});
  if (city->runSpawnFirecar) ButCloseBox();
}

void BoxConfirmFire::Reflect(engine::Reflector& r) {
  r.Field("iconBuilding", iconBuilding);
  r.Field("textName", textName);
  r.Field("textCost", textCost);
  r.Field("butConfirm", butConfirm);
  r.Money("costFireFight", costFireFight);
}

}  // namespace game
