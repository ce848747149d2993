#pragma once
// Writes reflected fields to JSON (the state dump). Money and strings as strings, enums by
// name, vectors/quaternions/colours as arrays, object references as their path, component
// references as "path:TypeName", null for no reference.
#include <nlohmann/json.hpp>

#include "engine/reflect.h"

namespace engine {

// {"field": value, ...} of one component.
nlohmann::json ReflectToJson(Component& component);

// Any reflected record (a struct with Reflect) the same way.
template <class T>
nlohmann::json RecordToJson(T& record);

class JsonWriter : public Reflector {
 public:
  JsonWriter();
  nlohmann::json Take();

  void Visit(const char* name, int32_t& value) override;
  void Visit(const char* name, int64_t& value) override;
  void Visit(const char* name, float& value) override;
  void Visit(const char* name, bool& value) override;
  void Visit(const char* name, std::string& value) override;
  void Visit(const char* name, Vec2& value) override;
  void Visit(const char* name, Vec3& value) override;
  void Visit(const char* name, Quat& value) override;
  void Visit(const char* name, Color& value) override;
  void Money(const char* name, std::string& value) override;
  void Enum(const char* name, int& value, std::span<const std::string_view> names) override;
  void ObjectRef(const char* name, Object*& ref) override;
  void ComponentRef(const char* name, Component*& ref, const ComponentType& type) override;
  bool BeginList(const char* name, size_t& count) override;
  void EndList() override;
  bool BeginRecord(const char* name) override;
  void EndRecord() override;

 private:
  void Put(const char* name, nlohmann::json value);
  std::vector<nlohmann::json> stack_;  // the open containers, innermost last
  std::vector<std::string> names_;     // the names they go under in their parent
};

template <class T>
nlohmann::json RecordToJson(T& record) {
  JsonWriter writer;
  record.Reflect(writer);
  return writer.Take();
}

}  // namespace engine
