/*
 * Turns reflected fields into a JSON tree by keeping a stack of open containers. Visited values go
 * through Put into the innermost one; opening a list or record pushes a container, and closing it
 * pops the finished container and puts it into its parent. Begin and End calls must therefore pair
 * up before Take hands over the root.
 */
#include "engine/reflect_json.h"

#include "engine/object.h"

namespace engine {

using nlohmann::json;

JsonWriter::JsonWriter() {
  // names_ stays as long as stack_; the root's empty name is only a filler.
  stack_.push_back(json::object());
  names_.emplace_back();
}

json JsonWriter::Take() {
  json result = std::move(stack_.front());
  stack_.assign(1, json::object());
  names_.assign(1, std::string());
  return result;
}

// Array elements have no key, so the name is dropped inside a list. In an object a repeated name
// overwrites the earlier value.
void JsonWriter::Put(const char* name, json value) {
  json& top = stack_.back();
  if (top.is_array())
    top.push_back(std::move(value));
  else
    top[name] = std::move(value);
}

void JsonWriter::Visit(const char* name, int32_t& value) { Put(name, value); }
void JsonWriter::Visit(const char* name, int64_t& value) { Put(name, value); }
void JsonWriter::Visit(const char* name, float& value) { Put(name, value); }
void JsonWriter::Visit(const char* name, bool& value) { Put(name, value); }
void JsonWriter::Visit(const char* name, std::string& value) { Put(name, value); }
void JsonWriter::Visit(const char* name, Vec2& v) { Put(name, json::array({v.x, v.y})); }
void JsonWriter::Visit(const char* name, Vec3& v) { Put(name, json::array({v.x, v.y, v.z})); }
void JsonWriter::Visit(const char* name, Quat& q) { Put(name, json::array({q.x, q.y, q.z, q.w})); }
void JsonWriter::Visit(const char* name, Color& c) { Put(name, json::array({c.r, c.g, c.b, c.a})); }
void JsonWriter::Money(const char* name, std::string& value) { Put(name, value); }

void JsonWriter::Enum(const char* name, int& value, std::span<const std::string_view> names) {
  if (value >= 0 && value < static_cast<int>(names.size()))
    Put(name, std::string(names[value]));
  else
    Put(name, value);  // out of the named range: show the number rather than hide it
}

void JsonWriter::ObjectRef(const char* name, Object*& ref) { Put(name, ref ? json(ref->Path()) : json(nullptr)); }

void JsonWriter::ComponentRef(const char* name, Component*& ref, const ComponentType&) {
  // A component without an object has no path to name it by, so it too becomes null.
  if (ref == nullptr || ref->object() == nullptr) {
    Put(name, nullptr);
    return;
  }
  Put(name, ref->object()->Path() + ":" + std::string(ref->TypeName()));
}

bool JsonWriter::BeginList(const char* name, size_t&) {
  stack_.push_back(json::array());
  names_.emplace_back(name);
  return true;
}

void JsonWriter::EndList() {
  // Both are moved out before the pops destroy their slots, and Put runs last so that back() is
  // the parent.
  json done = std::move(stack_.back());
  std::string name = std::move(names_.back());
  stack_.pop_back();
  names_.pop_back();
  Put(name.c_str(), std::move(done));
}

bool JsonWriter::BeginRecord(const char* name) {
  stack_.push_back(json::object());
  names_.emplace_back(name);
  return true;
}

void JsonWriter::EndRecord() { EndList(); }

json ReflectToJson(Component& component) {
  JsonWriter writer;
  component.Reflect(writer);
  return writer.Take();
}

}  // namespace engine
