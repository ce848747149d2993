#pragma once
// Small helpers for the scene references GameManager holds. A reference the content left
// empty is skipped, so a missing optional widget never stops the game.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/bignum/string_math.h"

namespace game {

inline void SetShown(engine::Object* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
// Shows or hides the object a widget sits on.
inline void SetShown(engine::Component* widget, bool shown) {
  if (widget != nullptr && widget->object() != nullptr) widget->object()->SetActive(shown);
}
inline bool IsShown(const engine::Object* object) {
  return object != nullptr && object->activeSelf();
}
inline bool IsShown(const engine::Component* widget) {
  return widget != nullptr && widget->object() != nullptr && widget->object()->activeSelf();
}
inline void SetText(engine::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}
inline void SetSprite(engine::Image* image, const std::string& sprite) {
  if (image != nullptr) image->sprite = sprite;
}
inline void SetFill(engine::Image* image, float fill) {
  if (image != nullptr) image->fillAmount = fill;
}

// The short display form of an amount, with the magnitude suffix; "$" in front when asked.
// A reward line that says what it gives: "+1 level", "+3 spins".
inline std::string PlusCount(long long n, std::string_view one, std::string_view many) {
  return "+" + std::to_string(n) + " " + std::string(n == 1 ? one : many);
}
inline std::string ShortAmount(std::string_view amount, bool dollar) {
  return StringMath::StringToCurrentcy(amount, true, dollar)[0];
}

}  // namespace game
