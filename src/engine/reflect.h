#pragma once
// Reflection of designer fields. Each component (and each plain record) lists its fields once:
//
//   void Reflect(engine::Reflector& r) override {
//     r.Field("profit", profit);          // int32_t, int64_t, float, bool, std::string
//     r.Money("burnPrice", burnPrice);    // a money string (std::string storage)
//     r.Field("state", state);            // enum class with an EnumNames<E> specialisation
//     r.Field("door", door);              // Object*: reference to an object
//     r.Field("label", label);            // T* (T a Component): reference to a component
//     r.Field("quests", quests);          // std::vector<T> of any of these
//     r.Field("run", runProfit);          // struct with its own void Reflect(Reflector&)
//   }
//
// The content loader, the template cloner (which remaps references) and the state dump are
// all Reflector implementations, so that one list serves them all.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/weak.h"

namespace engine {

class Object;

// Enum names by value (values must run 0, 1, 2, ...). The game specialises it per enum:
//   template <> struct engine::EnumNames<BuildingState> {
//     static constexpr std::string_view names[] = {"clean", "burnt", "light"};
//   };
template <class E>
struct EnumNames;

// What a component reference field accepts, for type checks and error messages.
struct ComponentType {
  std::string_view name;
  bool (*accepts)(const Component*);
};

// The registered type name of a C++ component type (falls back to the C++ name).
std::string_view ComponentTypeName(const std::type_info& type);

template <class T>
ComponentType ComponentTypeOf() {
  return {ComponentTypeName(typeid(T)),
          [](const Component* c) { return c == nullptr || c->As<T>() != nullptr; }};
}

namespace reflect_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsWeak : std::false_type {};
template <class T>
struct IsWeak<Weak<T>> : std::true_type {};
template <class T>
concept HasReflect = requires(T& t, Reflector& r) { t.Reflect(r); };
template <class T>
inline constexpr bool kPlain =
    std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
    std::is_same_v<T, Vec3> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>;
template <class>
inline constexpr bool kAlwaysFalse = false;
}  // namespace reflect_detail

class Reflector {
 public:
  virtual ~Reflector() = default;

  // Plain values. A reader that has no value for `name` leaves the field as it is (the
  // constructor's default). The defaults here do nothing, so a visitor that only cares about
  // references (the cloner) overrides only those.
  virtual void Visit(const char* name, int32_t& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, int64_t& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, float& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, bool& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, std::string& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, Vec2& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, Vec3& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, Quat& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, Color& value) { (void)name, (void)value; }
  // A money string: canonical decimal digits. Same storage as a string, checked differently.
  virtual void Money(const char* name, std::string& value) { (void)name, (void)value; }
  // An enum as its index into names (a reader maps a name to its index).
  virtual void Enum(const char* name, int& value, std::span<const std::string_view> names) {
    (void)name, (void)value, (void)names;
  }
  virtual void ObjectRef(const char* name, Object*& ref) { (void)name, (void)ref; }
  // A reference to a component; a writer must only store one that type.accepts.
  virtual void ComponentRef(const char* name, Component*& ref, const ComponentType& type) {
    (void)name, (void)ref, (void)type;
  }
  // A list: count holds the current size on entry; a reader sets it to the new size. Return
  // false to skip the list. Elements are then visited in order, each with the name "".
  virtual bool BeginList(const char* name, size_t& count) {
    (void)name, (void)count;
    return true;
  }
  virtual void EndList() {}
  // A plain record (a struct with its own Reflect). Return false to skip it.
  virtual bool BeginRecord(const char* name) {
    (void)name;
    return true;
  }
  virtual void EndRecord() {}

  // The one front for components: dispatches on the field's type.
  template <class T>
  void Field(const char* name, T& value);
};

template <class T>
void Reflector::Field(const char* name, T& value) {
  using namespace reflect_detail;
  if constexpr (kPlain<T>) {
    Visit(name, value);
  } else if constexpr (std::is_same_v<T, int>) {
    int32_t v = value;
    Visit(name, v);
    value = v;
  } else if constexpr (std::is_enum_v<T>) {
    int index = static_cast<int>(value);
    Enum(name, index, std::span<const std::string_view>(EnumNames<T>::names));
    value = static_cast<T>(index);
  } else if constexpr (std::is_same_v<T, Object*>) {
    ObjectRef(name, value);
  } else if constexpr (std::is_pointer_v<T>) {
    using Target = std::remove_pointer_t<T>;
    static_assert(std::is_base_of_v<Component, Target>, "pointer fields must point to Object or a Component");
    Component* ref = value;
    ComponentRef(name, ref, ComponentTypeOf<Target>());
    value = ref ? ref->As<Target>() : nullptr;
  } else if constexpr (IsWeak<T>::value) {
    auto* ref = value.Get();
    Field(name, ref);
    value = ref;
  } else if constexpr (IsVector<T>::value) {
    size_t count = value.size();
    if (!BeginList(name, count)) return;
    value.resize(count);
    for (size_t i = 0; i < count; ++i) {
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool element = value[i];
        Field("", element);
        value[i] = element;
      } else {
        Field("", value[i]);
      }
    }
    EndList();
  } else if constexpr (HasReflect<T>) {
    if (!BeginRecord(name)) return;
    value.Reflect(*this);
    EndRecord();
  } else {
    static_assert(kAlwaysFalse<T>, "this field type cannot be reflected");
  }
}

}  // namespace engine
