#pragma once
// Component types by name, so content can create components ("GameManager") and the state
// dump can name them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Registering the same type again under its name is harmless; another type under a taken
  // name is refused with an error in the log.
  template <class T>
  static void Register(std::string name) {
    Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
  }
  // The same with a factory of the caller's, for a component that a layer above its own
  // completes when it is made (the game's GameManager gets the steps of the folders above).
  template <class T, class Make>
  static void Register(std::string name, Make make) {
    Add(std::move(name), typeid(T), [make] { return std::unique_ptr<Component>(make()); });
  }
  // nullptr for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  // "" for an unregistered type.
  static std::string_view NameOf(const std::type_info& type);
  static std::vector<std::string> Names();

 private:
  static void Add(std::string name, const std::type_info& type, Factory factory);
};

// Registers the engine's own components (Camera, Canvas, RectTransform, Text, Image, Button,
// Slider, the layout components of ui_layout.h, AudioSource, Animator). Idempotent; every World's constructor calls it.
void RegisterEngineComponents();

}  // namespace engine
