/*
 * Builds a JSON description of component types by running their own Reflect code against a
 * reflector that records type names instead of values. ComponentSchema creates one instance per
 * registered name and passes it to FieldSchema, which runs a SchemaWriter over it. Nested lists
 * and records are handled with a stack of frames: a Begin call pushes one, and the matching End
 * call pops it and stores the finished type in the frame below.
 */
#include "engine/content/schema.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/registry.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Writes each field's type instead of its value. A list is asked for one element, so the
// element's type is seen even on a component whose lists start empty; the component is a
// throwaway made for the purpose.
class SchemaWriter : public Reflector {
 public:
  // Moves the result out of the bottom frame, so it gives the fields once, after Reflect has
  // closed every list and record.
  Json Take() { return std::move(frames_.front().fields); }

  void Visit(const char* name, int32_t&) override { Put(name, "int"); }
  void Visit(const char* name, int64_t&) override { Put(name, "long"); }
  void Visit(const char* name, float&) override { Put(name, "float"); }
  void Visit(const char* name, bool&) override { Put(name, "bool"); }
  void Visit(const char* name, std::string&) override { Put(name, "string"); }
  void Visit(const char* name, Vec2&) override { Put(name, "vec2"); }
  void Visit(const char* name, Vec3&) override { Put(name, "vec3"); }
  void Visit(const char* name, Quat&) override { Put(name, "quat"); }
  void Visit(const char* name, Color&) override { Put(name, "color"); }
  void Money(const char* name, std::string&) override { Put(name, "money"); }
  void Enum(const char* name, int&, std::span<const std::string_view> names) override {
    Json list = Json::array();
    for (std::string_view n : names) list.push_back(std::string(n));
    Put(name, Json{{"enum", std::move(list)}});
  }
  void ObjectRef(const char* name, Object*&) override { Put(name, "object"); }
  void ComponentRef(const char* name, Component*&, const ComponentType& type) override {
    Put(name, Json{{"component", std::string(type.name)}});
  }
  // Setting the count to 1 makes the reflecting code visit one element, whose type then lands in
  // this frame's element.
  bool BeginList(const char* name, size_t& count) override {
    count = 1;
    frames_.push_back({name, true, Json::object(), Json()});
    return true;
  }
  void EndList() override {
    // The frame must be popped before Put, because Put writes to whichever frame is on top, which
    // has to be the parent.
    Frame list = std::move(frames_.back());
    frames_.pop_back();
    Put(list.name.c_str(), Json{{"list", std::move(list.element)}});
  }
  bool BeginRecord(const char* name) override {
    frames_.push_back({name, false, Json::object(), Json()});
    return true;
  }
  void EndRecord() override {
    Frame record = std::move(frames_.back());
    frames_.pop_back();
    Put(record.name.c_str(), Json{{"record", std::move(record.fields)}});
  }

 private:
  struct Frame {
    std::string name;
    bool isList = false;
    Json fields;   // a record's (or the component's) fields
    Json element;  // a list's element type
  };
  void Put(const char* name, Json type) {
    // Inside a list the name is ignored and the type becomes the element type, so a list of
    // records ends up as {"list": {"record": {...}}}.
    Frame& top = frames_.back();
    if (top.isList)
      top.element = std::move(type);
    else
      top.fields[name] = std::move(type);
  }
  std::vector<Frame> frames_{Frame{"", false, Json::object(), Json()}};
};

}  // namespace

// The writer sets each list's count to 1, which can change the component's lists, so pass an
// instance whose contents don't matter.
nlohmann::ordered_json FieldSchema(Component& component) {
  SchemaWriter writer;
  component.Reflect(writer);
  return writer.Take();
}

nlohmann::ordered_json ComponentSchema() {
  Json components = Json::object();
  for (const std::string& name : ComponentRegistry::Names()) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(name);
    // A name for which the registry creates nothing is left out of the schema.
    if (!c) continue;
    Json calls = Json::array();
    for (const std::string& call : c->CallNames()) calls.push_back(call);
    components[name] = Json{{"fields", FieldSchema(*c)}, {"calls", std::move(calls)}};
  }
  return Json{{"components", std::move(components)}};
}

}  // namespace engine
