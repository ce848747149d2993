/*
 * Keeps one process-wide pair of tables, from component name to factory and from C++ type to name.
 * Add fills both, Create goes from a name to a new component, and NameOf goes back from a type,
 * which ComponentTypeName uses to label component references. Nothing removes an entry. A name can
 * be looked up only after its registration, which RegisterEngineComponents does once for the
 * built-in types.
 */
#include "engine/registry.h"

#include <map>
#include <typeindex>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/render_model.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"

namespace engine {

namespace {
// The type tells a repeated registration from a clash. std::type_index has no default constructor,
// so entries go in with emplace; byName[name] would not compile.
struct Entry {
  std::type_index type;
  ComponentRegistry::Factory factory;
};
struct Tables {
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, Entry, std::less<>> byName;
  std::map<std::type_index, std::string> nameOf;
};
// Built on the first call, so registration works whatever order static objects elsewhere are
// initialised in.
Tables& tables() {
  static Tables t;
  return t;
}
}  // namespace

void ComponentRegistry::Add(std::string name, const std::type_info& type, Factory factory) {
  Tables& t = tables();
  auto it = t.byName.find(name);
  if (it != t.byName.end()) {
    // In both cases the first entry stays, factory included, so a custom factory must be
    // registered before a plain one for the same name.
    if (it->second.type != std::type_index(type))
      Log::Error("component name '" + name + "' is already registered for another type");
    return;
  }
  // The name is copied here and moved on the next line, so the order matters. A type added as "A"
  // and then "B" can be created by either name, but NameOf keeps answering "A".
  t.nameOf.emplace(std::type_index(type), name);
  t.byName.emplace(std::move(name), Entry{std::type_index(type), std::move(factory)});
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  Tables& t = tables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.factory();
}

bool ComponentRegistry::Has(std::string_view name) { return tables().byName.find(name) != tables().byName.end(); }

std::string_view ComponentRegistry::NameOf(const std::type_info& type) {
  Tables& t = tables();
  auto it = t.nameOf.find(std::type_index(type));
  // The view points into the map's own string. Map nodes do not move as the table grows, so it
  // stays valid.
  return it == t.nameOf.end() ? std::string_view() : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : tables().byName) names.push_back(name);
  return names;
}

std::string_view ComponentTypeName(const std::type_info& type) {
  if (type == typeid(Component)) return "Component";
  std::string_view name = ComponentRegistry::NameOf(type);
  // The fallback's spelling depends on the compiler.
  return name.empty() ? std::string_view(type.name()) : name;
}

void RegisterEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<SafeArea>("SafeArea");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<RectMask>("RectMask");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<OpenOnTop>("OpenOnTop");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<HideUnderControls>("HideUnderControls");
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<MeshModel>("MeshModel");
  ComponentRegistry::Register<Billboard>("Billboard");
  ComponentRegistry::Register<Figure>("Figure");
  ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter");
  ComponentRegistry::Register<WorldText>("WorldText");
  ComponentRegistry::Register<CoinBurst>("CoinBurst");
  ComponentRegistry::Register<EffectsLayer>("EffectsLayer");
  ComponentRegistry::Register<RoadNetwork>("RoadNetwork");
  ComponentRegistry::Register<UiPulse>("UiPulse");
}

}  // namespace engine
