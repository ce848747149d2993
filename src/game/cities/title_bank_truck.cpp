#include "game/cities/title_bank_truck.h"

#include "engine/reflect.h"
#include "game/cities/bank_truck_manager.h"
#include "game/content_components.h"

namespace game {

TitleBankTruck::TitleBankTruck() {
  // Behaviour comes with its issue.
  RegisterPendingCalls(*this, {"ButWatchAdToGetMoney"});
}

void TitleBankTruck::Reflect(engine::Reflector& r) {
  r.Field("myBankTruck", myBankTruck);
  r.Field("butEarn", butEarn);
  r.Field("earMoney", earMoney);
}

}  // namespace game
