#include "game/rewards/loot_box.h"

#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

// The handlers are registered now so content can bind its buttons; they do nothing yet.
BoxShopLootBox::BoxShopLootBox() {
  RegisterPendingCalls(*this, {"ButFreeBox", "ButBlueBox", "ButGoldBox", "ButFreeGoldPack",
                               "ButFreeDiamondPack", "ButNormalGoldPack", "ButBigGoldPack",
                               "ButNormalDiamondPack", "ButBigDiamondPack", "ButConfirmCard",
                               "ButCloseBox"});
}

void BoxShopLootBox::Reflect(engine::Reflector& r) {
  r.Field("boxReward", boxReward);
  r.Field("effectFreeBox", effectFreeBox);
  r.Field("effectBlueBox", effectBlueBox);
  r.Field("effectGoldBox", effectGoldBox);
  r.Field("containCard", containCard);
  r.Field("costBlueBox", costBlueBox);
  r.Field("costGoldBox", costGoldBox);
  r.Field("textCostBlue", textCostBlue);
  r.Field("textCostGold", textCostGold);
}

void CardReward::Reflect(engine::Reflector& r) {
  r.Field("borderCard", borderCard);
  r.Field("colorCard", colorCard);
  r.Field("iconCard", iconCard);
  r.Field("textValue", textValue);
  r.Field("borderNormal", borderNormal);
  r.Field("borderRare", borderRare);
  r.Field("borderEpic", borderEpic);
  r.Field("borderLegendary", borderLegendary);
  r.Field("colorNormal", colorNormal);
  r.Field("colorRare", colorRare);
  r.Field("colorEpic", colorEpic);
  r.Field("colorLegendary", colorLegendary);
  r.Field("moneyPackA", moneyPackA);
  r.Field("moneyPackB", moneyPackB);
  r.Field("moneyPackC", moneyPackC);
  r.Field("moneyPackD", moneyPackD);
  r.Field("goldPackA", goldPackA);
  r.Field("goldPackB", goldPackB);
  r.Field("goldPackC", goldPackC);
  r.Field("goldPackD", goldPackD);
  r.Field("diamondPackA", diamondPackA);
  r.Field("diamondPackB", diamondPackB);
  r.Field("diamondPackC", diamondPackC);
  r.Field("diamondPackD", diamondPackD);
  r.Field("iconWheelSpin", iconWheelSpin);
}

}  // namespace game
