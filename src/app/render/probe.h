#pragma once
// Reads one designer field of any component by name through its reflection, so the renderer
// can follow state (a fire's countdown, a pedestrian's mood) without depending on the code
// that owns it.
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"

namespace app::render {

class FieldProbe : public engine::Reflector {
 public:
  explicit FieldProbe(const char* name) : name_(name) {}
  std::optional<float> number;
  std::optional<bool> flag;
  std::optional<int> enumIndex;
  engine::Object* object = nullptr;
  engine::Component* component = nullptr;

  void Visit(const char* n, int32_t& v) override { if (Is(n)) number = static_cast<float>(v); }
  void Visit(const char* n, int64_t& v) override { if (Is(n)) number = static_cast<float>(v); }
  void Visit(const char* n, float& v) override { if (Is(n)) number = v; }
  void Visit(const char* n, bool& v) override { if (Is(n)) flag = v; }
  void Enum(const char* n, int& v, std::span<const std::string_view>) override { if (Is(n)) enumIndex = v; }
  void ObjectRef(const char* n, engine::Object*& ref) override { if (Is(n)) object = ref; }
  void ComponentRef(const char* n, engine::Component*& ref, const engine::ComponentType&) override {
    if (Is(n)) component = ref;
  }
  bool BeginList(const char*, size_t&) override { return false; }
  bool BeginRecord(const char*) override { return false; }

 private:
  bool Is(const char* n) const { return depth_ == 0 && std::string(n) == name_; }
  std::string name_;
  int depth_ = 0;
};

inline engine::Object* ReadObject(engine::Component& c, const char* name) {
  FieldProbe p(name);
  c.Reflect(p);
  return p.object;
}

inline engine::Component* ReadComponent(engine::Component& c, const char* name) {
  FieldProbe p(name);
  c.Reflect(p);
  return p.component;
}

}  // namespace app::render
