#pragma once
// What content may say about each registered component: its reflected designer fields with
// their types, and the calls its buttons may bind. Built from the same Reflect functions the
// loader reads content with, so the schema, the loader and the content tools cannot differ.
//
// {"components": {"Type": {"fields": {"name": TYPE, ...}, "calls": ["Name", ...]}, ...}}
// TYPE is one of "int", "long", "float", "bool", "string", "money", "vec2", "vec3", "quat",
// "color", "object" (a reference by path), {"component": "Type"}, {"enum": ["Name", ...]},
// {"list": TYPE} or {"record": {"name": TYPE, ...}}. Fields keep their reflection order.
#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

class Component;

// The fields of one component as {"name": TYPE, ...}.
nlohmann::ordered_json FieldSchema(Component& component);

// Every type in the component registry, by name.
nlohmann::ordered_json ComponentSchema();

}  // namespace engine
