// The scene loader: every field kind, references by path resolved after all files, patches,
// template copies with remapped references, and broken content reported with its place.
#include "engine/content/loader.h"
#include "engine/content/schema.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "fixture.h"

namespace {

using content_test::TempContent;
using engine::Object;
using engine::World;

// The names listed in EnumNames below stand in this same order. A new value needs its name at the
// matching place there, and it changes the expected error text and schema further down.
enum class Mood { calm, busy, burning };

// A plain record, not a component. Probe uses it both as a single field and in a list, so the
// reference in it is tested at two depths.
struct Stop {
  std::string label;
  engine::Object* at = nullptr;
  int wait = 0;
  // The order of these calls shows outside: the message for an unknown field lists label, at, wait
  // in this order, and the schema does the same.
  void Reflect(engine::Reflector& r) {
    r.Field("label", label);
    r.Field("at", at);
    r.Field("wait", wait);
  }
};

// One field of every kind the loader knows.
class Probe : public engine::Behaviour<Probe> {
 public:
  // The default is deliberately not 0, so a field that the scene leaves out can be told from one
  // that was set to zero.
  int count = 7;
  int64_t big = 0;
  float speed = 0;
  bool on = false;
  std::string title = "default";
  // Money is kept as a string of digits without a leading zero, so "0" and "1500" are accepted and
  // "015" is refused.
  std::string price = "0";
  Mood mood = Mood::calm;
  engine::Vec2 size;
  engine::Vec3 offset;
  engine::Quat turn;
  engine::Color tint;
  engine::Object* door = nullptr;
  // A reference to a component type, here its own. Content may name the component as in
  // "B/Inner#Probe", or give just the object, and then the field's type decides which component is
  // meant.
  Probe* partner = nullptr;
  engine::Text* label = nullptr;
  // A weak reference to the base class, so it can hold a component of any type. The tests point it
  // at objects such as a sign that carries only a Text.
  engine::Weak<engine::Component> any;
  std::vector<int> levels;
  std::vector<engine::Object*> nodes;
  std::vector<Stop> stops;
  Stop home;
  // Remembers whether the door was already set when Awake ran, which can't be found out
  // afterwards.
  bool awakeSawDoor = false;
  // Shared by the probes of every world, so SetUp has to set it back to 0 before each test counts
  // wake-ups.
  static inline int awakes = 0;

  // Registering the call makes it available to button handlers under the name "Ring". The method
  // itself is empty because the tests check only that the name can be bound.
  Probe() { RegisterCall("Ring", &Probe::Ring); }
  void Ring() {}
  void Awake() override {
    ++awakes;
    awakeSawDoor = door != nullptr;
  }
  // The order of the fields is part of what is tested: the unknown field message and the schema
  // both list them as they stand here. A new field needs an entry in both expectations.
  void Reflect(engine::Reflector& r) override {
    r.Field("count", count);
    r.Field("big", big);
    r.Field("speed", speed);
    r.Field("on", on);
    r.Field("title", title);
    // Price is a std::string just like title, so its type alone can't mark it as money. Money()
    // makes the difference: it brings the check for digits, and the schema says "money" instead of
    // "string".
    r.Money("price", price);
    r.Field("mood", mood);
    r.Field("size", size);
    r.Field("offset", offset);
    r.Field("turn", turn);
    r.Field("tint", tint);
    r.Field("door", door);
    r.Field("partner", partner);
    r.Field("label", label);
    r.Field("any", any);
    r.Field("levels", levels);
    r.Field("nodes", nodes);
    r.Field("stops", stops);
    r.Field("home", home);
  }
};

}  // namespace

template <>
struct engine::EnumNames<Mood> {
  // The anonymous namespace is closed around this specialisation, because a template of engine can
  // be specialised only from a namespace that encloses it. The names are the spellings content
  // uses, such as "burning" for Mood::burning.
  static constexpr std::string_view names[] = {"calm", "busy", "burning"};
};

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own content folder
// and an empty world. The usual path is to write files, load, then look the objects up in the
// world by path.
class LoaderTest : public ::testing::Test {
 protected:
  // The component types have to be registered before a scene is loaded, or the loader would report
  // them as unknown.
  void SetUp() override {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<Probe>("Probe");
    Probe::awakes = 0;
  }
  // Loads into the fixture's world, which need not be empty: objects made before the call take
  // part in the check for duplicate names.
  engine::LoadResult Load() { return engine::LoadScene(world, content.dir()); }
  // Puts all errors into one text, added to assertions so that a failing load says why.
  std::string Errors(const engine::LoadResult& r) {
    std::string all;
    for (const auto& e : r.errors) all += e.ToString() + "\n";
    return all;
  }
  // Gives null both when there is no object at the path and when the object has no Probe.
  Probe* ProbeAt(const char* path) {
    Object* o = world.Find(path);
    return o ? o->GetComponent<Probe>() : nullptr;
  }

  TempContent content;
  World world;
};

TEST_F(LoaderTest, EveryFieldKindAndTheObjectTransform) {
  // One scene with a value for every field of Probe. Big is 9000000000, more than 32 bits hold.
  // References are written both ways, with the component named ("Sign#Text") and without ("Sign"),
  // and Thing refers to itself through partner.
  content.Write("scene/00-all.json", R"J({"objects": [
    {"name": "Door"},
    {"name": "Sign", "components": [{"type": "Text", "fields": {"text": "Open"}}]},
    {"name": "Thing", "active": false, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Probe", "enabled": false, "fields": {
       "count": -5, "big": 9000000000, "speed": 1.5, "on": true, "title": "Bakery", "price": "1500",
       "mood": "burning", "size": [3, 4], "offset": [5, 6, 7], "turn": [0, 180, 0], "tint": "#FF000080",
       "door": "Door", "partner": "Thing", "label": "Sign#Text", "any": "Sign",
       "levels": [1, 2, 3], "nodes": ["Door", null, "Sign"],
       "stops": [{"label": "a", "at": "Door", "wait": 2}, {"label": "b"}],
       "home": {"label": "h", "at": "Sign"}}}]}
  ]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  Object* thing = world.Find("Thing");
  ASSERT_NE(thing, nullptr);
  // An inactive object is still found by its path. Both switches are off here, the object's and
  // the component's, and each is checked by itself.
  EXPECT_FALSE(thing->activeSelf());
  EXPECT_FLOAT_EQ(thing->localPosition().y, 2);
  EXPECT_FLOAT_EQ(thing->localScale().x, 2);
  // Rotations are written as angles in degrees but kept as quaternions, so the angle is converted
  // back and compared with a tolerance.
  EXPECT_NEAR(thing->localRotation().ToEuler().y, 90, 1e-3);
  Probe* p = thing->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(p->count, -5);
  EXPECT_EQ(p->big, 9000000000LL);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->title, "Bakery");
  EXPECT_EQ(p->price, "1500");
  EXPECT_EQ(p->mood, Mood::burning);
  EXPECT_FLOAT_EQ(p->size.y, 4);
  EXPECT_FLOAT_EQ(p->offset.z, 7);
  EXPECT_NEAR(p->turn.ToEuler().y, 180, 1e-3);
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  // The last two hex digits are alpha: 80 is 128, so the value is 128/255, about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->door, world.Find("Door"));
  // Partner is given as the bare path "Thing", which leads to the very component that holds the
  // field.
  EXPECT_EQ(p->partner, p);
  EXPECT_EQ(p->label, world.Find("Sign")->GetComponent<engine::Text>());
  EXPECT_EQ(p->any.Get(), world.Find("Sign")->GetComponent<engine::Text>());
  EXPECT_EQ(p->levels, (std::vector<int>{1, 2, 3}));
  // The null in the list keeps its place, so the list has three entries and the sign stays at
  // index 2.
  EXPECT_EQ(p->nodes, (std::vector<Object*>{world.Find("Door"), nullptr, world.Find("Sign")}));
  ASSERT_EQ(p->stops.size(), 2u);
  EXPECT_EQ(p->stops[0].at, world.Find("Door"));
  EXPECT_EQ(p->stops[0].wait, 2);
  EXPECT_EQ(p->stops[1].label, "b");
  // The second stop names no object, and a field left out of a record keeps its default just as it
  // does in a component.
  EXPECT_EQ(p->stops[1].at, nullptr);
  EXPECT_EQ(p->home.at, world.Find("Sign"));
}

TEST_F(LoaderTest, MissingFieldsKeepTheDefaultsAndColourArraysWork) {
  // The colour has three numbers instead of four. The missing alpha is expected to become 1, fully
  // opaque.
  content.Write("scene/00.json", R"J({"objects": [{"name": "A", "components": [
    {"type": "Probe", "fields": {"tint": [0, 0.5, 1]}}]}]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  Probe* p = ProbeAt("A");
  EXPECT_EQ(p->count, 7);
  EXPECT_EQ(p->title, "default");
  EXPECT_FLOAT_EQ(p->tint.g, 0.5f);
  EXPECT_FLOAT_EQ(p->tint.a, 1);
}

TEST_F(LoaderTest, ReferencesResolveAcrossFilesForwardAndAwakeSeesThem) {
  // 00 points at an object that only 10 creates.
  content.Write("scene/00-first.json", R"J({"objects": [
    {"name": "A", "components": [{"type": "Probe", "fields": {"door": "B/Inner", "partner": "B/Inner#Probe"}}]}]})J");
  // Inner is a child, so the path in the first file goes through its parent: "B/Inner".
  content.Write("scene/10-second.json", R"J({"objects": [
    {"name": "B", "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]}]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  Probe* a = ProbeAt("A");
  EXPECT_EQ(a->door, world.Find("B/Inner"));
  EXPECT_EQ(a->partner, ProbeAt("B/Inner"));
  EXPECT_TRUE(a->awakeSawDoor) << "Awake must run after references are set";
  // No frame has run yet, so both probes were woken during the load itself.
  EXPECT_EQ(Probe::awakes, 2);
}

TEST_F(LoaderTest, PatchesSetFieldsOfEarlierComponentsAndRosterComesLast) {
  // Count is set three times: 1 by the object, 2 by the patch in the same file and 3 by the
  // roster, which is read last and wins. The patch in the second file names only "Game", which is
  // enough as a Probe is the one component there.
  content.Write(
      "scene/00.json",
      R"J({"objects": [{"name": "Game", "components": [{"type": "Probe", "fields": {"count": 1, "title": "x"}}]}],
    "patches": [{"target": "Game#Probe", "fields": {"count": 2}}]})J");
  content.Write("scene/10.json", R"J({"patches": [{"target": "Game", "fields": {"title": "y", "door": "Game"}}]})J");
  content.Write("roster.json",
                R"J({"patches": [{"target": "Game#Probe", "fields": {"levels": [4, 5], "count": 3}}]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  Probe* p = ProbeAt("Game");
  EXPECT_EQ(p->count, 3);
  // The title comes from the second file, and the roster's later patch leaves it alone because it
  // doesn't mention it.
  EXPECT_EQ(p->title, "y");
  EXPECT_EQ(p->door, world.Find("Game"));
  EXPECT_EQ(p->levels, (std::vector<int>{4, 5}));
}

// A template with references into itself and out of it, instantiated twice: each copy's
// inner references lead into that copy, the outer ones stay where they were.
TEST_F(LoaderTest, TemplateCopiesRemapInnerReferencesAndKeepOuterOnes) {
  // The truck refers to its own child, to itself and to the anchor outside, from plain fields, a
  // list, a record and a record in a list. Its cab refers back up to the truck, so remapping is
  // tested in both directions.
  content.Write("scene/00-templates.json", R"J({"objects": [
    {"name": "Anchor", "components": [{"type": "Probe"}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Truck", "components": [{"type": "Probe", "fields": {
         "door": "Templates/Truck/Cab", "partner": "Templates/Truck/Cab#Probe", "label": "Templates/Truck/Cab",
         "nodes": ["Templates/Truck", "Anchor"], "home": {"at": "Anchor"},
         "stops": [{"at": "Templates/Truck/Cab"}]}}],
       "children": [{"name": "Cab", "components": [
         {"type": "Text"}, {"type": "Probe", "fields": {"door": "Templates/Truck", "partner": "Anchor"}}]}]}]}]})J");
  // The copies come before the file that would define a forward target, to show order does not matter.
  content.Write("scene/10-fleet.json", R"J({"objects": [
    {"name": "Fleet", "children": [
      {"name": "T1", "instance": "Templates/Truck", "position": [5, 0, 0]},
      {"name": "T2", "instance": "Templates/Truck", "components": [{"type": "Probe", "fields": {"count": 99}}],
       "children": [{"name": "Extra"}]}]}]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  Probe* anchor = ProbeAt("Anchor");
  for (const char* name : {"Fleet/T1", "Fleet/T2"}) {
    SCOPED_TRACE(name);
    Object* copy = world.Find(name);
    ASSERT_NE(copy, nullptr);
    Object* cab = copy->Find("Cab");
    ASSERT_NE(cab, nullptr);
    Probe* p = copy->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // Each expectation names an object of this copy. A reference that still led into the template,
    // or into the other copy, would fail here.
    EXPECT_EQ(p->door, cab);
    EXPECT_EQ(p->partner, cab->GetComponent<Probe>());
    EXPECT_EQ(p->label, cab->GetComponent<engine::Text>());
    // The list mixes both kinds: its first entry moves along to the copy, the second stays with
    // the one anchor.
    EXPECT_EQ(p->nodes, (std::vector<Object*>{copy, world.Find("Anchor")}));
    EXPECT_EQ(p->home.at, world.Find("Anchor"));
    ASSERT_EQ(p->stops.size(), 1u);
    EXPECT_EQ(p->stops[0].at, cab);
    Probe* inner = cab->GetComponent<Probe>();
    // From the child, the template's root turns into the root of the copy.
    EXPECT_EQ(inner->door, copy);
    EXPECT_EQ(inner->partner, anchor);
    // Templates is inactive, but a copy stands under Fleet and takes its activity from there.
    EXPECT_TRUE(copy->activeInHierarchy());
  }
  EXPECT_FLOAT_EQ(world.Find("Fleet/T1")->localPosition().x, 5);
  // The entry's own component values are put over those of the copied template, here 99 over the
  // default of 7.
  EXPECT_EQ(ProbeAt("Fleet/T2")->count, 99);
  EXPECT_EQ(ProbeAt("Fleet/T2")->door, world.Find("Fleet/T2/Cab")) << "patching one field keeps the others";
  EXPECT_EQ(world.Find("Fleet/T2")->GetComponents<Probe>().size(), 1u) << "a known type patches, not adds";
  EXPECT_NE(world.Find("Fleet/T2/Extra"), nullptr);
  // The template itself still points into itself.
  EXPECT_EQ(ProbeAt("Templates/Truck")->door, world.Find("Templates/Truck/Cab"));
}

TEST_F(LoaderTest, TemplateInsideTemplateRemapsThroughBothCopies) {
  // Front is itself a copy of Wheel inside the template Car. For Car1 the path "Templates/Wheel"
  // is therefore remapped twice: first to the Front inside Templates/Car, then to Car1/Front. The
  // node "Templates/Car" is added by Front's own entry and leads out of it, to the car around it.
  content.Write("scene/00.json", R"J({"objects": [
    {"name": "Templates", "active": false, "children": [
      {"name": "Wheel", "components": [{"type": "Probe", "fields": {"door": "Templates/Wheel", "partner": "Templates/Wheel#Probe"}}]},
      {"name": "Car", "components": [{"type": "Probe"}], "children": [
        {"name": "Front", "instance": "Templates/Wheel", "components": [{"type": "Probe", "fields": {"nodes": ["Templates/Car"]}}]}]}]},
    {"name": "Car1", "instance": "Templates/Car"},
    {"name": "Car2", "instance": "Templates/Car", "components": [{"type": "Probe", "fields": {"door": null}}]}]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  // Car2 sets the door of its own Probe to null. The door of the Probe on Front must not be
  // touched by that, so both cars are held to the same expectations.
  for (const char* car : {"Car1", "Car2"}) {
    SCOPED_TRACE(car);
    Object* front = world.Find(std::string(car) + "/Front");
    ASSERT_NE(front, nullptr);
    Probe* p = front->GetComponent<Probe>();
    EXPECT_EQ(p->door, front);
    EXPECT_EQ(p->partner, p);
    EXPECT_EQ(p->nodes, (std::vector<Object*>{world.Find(car)}));
  }
}

TEST_F(LoaderTest, AnEntryNullOverridesTheTemplatesReference) {
  // Both lists have one stop, so the template's reference at stops/0/at would still find a place
  // in the new list. It must not be put there, because the entry replaced the whole list and its
  // stop names no object.
  content.Write("scene/00.json", R"J({"objects": [
    {"name": "Templates", "active": false, "children": [
      {"name": "T", "components": [{"type": "Probe", "fields": {"door": "Templates/T", "stops": [{"at": "Templates/T"}]}}]}]},
    {"name": "C", "instance": "Templates/T", "components": [{"type": "Probe", "fields": {"door": null, "stops": [{"label": "own"}]}}]}]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  Probe* p = ProbeAt("C");
  EXPECT_EQ(p->door, nullptr);
  ASSERT_EQ(p->stops.size(), 1u);
  EXPECT_EQ(p->stops[0].at, nullptr) << "a replaced list drops the template's references in it";
}

TEST_F(LoaderTest, ButtonHandlersMustNameARegisteredCall) {
  // "Ok" binds a registered call. "Bad" has one good handler between it and two broken ones: a
  // misspelt name at index 1 and a handler without a target at index 2.
  content.Write("scene/00.json", R"J({"objects": [
    {"name": "Game", "components": [{"type": "Probe"}]},
    {"name": "Ok", "components": [{"type": "Button", "fields": {"handlers": [{"target": "Game#Probe", "method": "Ring"}]}}]},
    {"name": "Bad", "components": [{"type": "Button", "fields": {"handlers": [
      {"target": "Game#Probe", "method": "Ring"}, {"target": "Game#Probe", "method": "Rnig"}, {"method": "Ring"}]}}]}]})J");
  auto r = Load();
  // Exactly two errors, so neither of the correct handlers is reported, not even the one that
  // shares its list with the broken ones.
  ASSERT_EQ(r.errors.size(), 2u) << Errors(r);
  EXPECT_EQ(r.errors[0].ToString(),
            "scene/00.json: /objects/2/components/0/fields/handlers/1/method: no call \"Rnig\" on Game#Probe "
            "(expected a call that component registers)");
  // A missing key has no place of its own, so the error points at the handler that should have it.
  EXPECT_EQ(r.errors[1].jsonPath, "/objects/2/components/0/fields/handlers/2");
  EXPECT_NE(r.errors[1].message.find("target"), std::string::npos);
}

// One row of the table of broken scenes. What also becomes the name of the test, with characters
// other than letters and digits turned into underscores, so it must stay unique after that change.
struct BrokenCase {
  const char* what;
  const char* scene;     // the text of scene/00.json
  const char* expected;  // the whole first error line
};

// Adds the parameter to the fixture, so the rows are loaded with the same helpers and registered
// types as the other tests.
class BrokenContent : public LoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

const BrokenCase kBroken[] = {
    {"missing name", R"J({"objects": [{"components": []}]})J",
     "scene/00.json: /objects/0: missing \"name\" (every object needs a name, unique among its siblings)"},
    {"missing component type", R"J({"objects": [{"name": "A", "components": [{"fields": {}}]}]})J",
     "scene/00.json: /objects/0/components/0: missing \"type\" (the registered component type name)"},
    {"wrong type int", R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "5"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/count: expected an integer, got the string \"5\""},
    {"float for an int",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/count: expected an integer, got the number 1.5"},
    {"int out of range",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 3000000000}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/count: expected a 32-bit integer, got the number 3000000000 (out "
     "of range)"},
    {"wrong type in a record in a list",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"stops": [{}, {"wait": true}]}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/stops/1/wait: expected an integer, got true"},
    {"unknown field", R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cuont": 1}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/cuont: unknown field \"cuont\" of Probe (expected one of: count, "
     "big, "
     "speed, on, title, price, mood, size, offset, turn, tint, door, partner, label, any, levels, nodes, stops, home)"},
    {"unknown field in a record",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"home": {"lable": "x"}}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/home/lable: unknown field \"lable\" of the record \"home\" "
     "(expected one "
     "of: label, at, wait)"},
    {"unknown object key", R"J({"objects": [{"name": "A", "postion": [0, 0, 0]}]})J",
     "scene/00.json: /objects/0/postion: unknown key \"postion\" (expected one of: name, active, position, rotation, "
     "scale, "
     "instance, components, children)"},
    {"bad object reference",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"door": "Nowhere/B"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/door: no object at \"Nowhere/B\" (expected the path of an object "
     "from "
     "the top, or null)"},
    {"reference to the scene root",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"door": "/"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/door: the reference \"/\" names no object (expected a path such "
     "as \"Cities/City0\")"},
    {"component reference to the scene root",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"label": "//#Text"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/label: the reference \"//#Text\" names no object (expected a "
     "path such as \"Cities/City0\")"},
    {"reference of the wrong component type",
     R"J({"objects": [{"name": "A", "components": [{"type": "Text"}, {"type": "Probe", "fields": {"partner": "A#Text"}}]}]})J",
     "scene/00.json: /objects/0/components/1/fields/partner: the field holds a Probe, and a Text is not one"},
    {"reference to an object without that component",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"label": "A"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/label: \"A\" has no Text component (the field's type)"},
    {"unknown component type", R"J({"objects": [{"name": "A", "components": [{"type": "Probee"}]}]})J",
     "scene/00.json: /objects/0/components/0/type: unknown component type \"Probee\" (not registered; did you mean "
     "\"Probe\"?)"},
    {"unknown component type far from any", R"J({"objects": [{"name": "A", "components": [{"type": "Xylophone"}]}]})J",
     "scene/00.json: /objects/0/components/0/type: unknown component type \"Xylophone\" (not registered)"},
    {"bad enum name",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mood": "angry"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/mood: unknown value \"angry\" (expected one of: calm, busy, "
     "burning)"},
    {"non-canonical money",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"price": "015"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/price: money \"015\" is not canonical (expected digits only, no "
     "leading "
     "zero: \"0\", \"1500\")"},
    {"money as a number",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"price": 15}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/price: expected a money string of digits such as \"1500\", got the "
     "number 15"},
    {"bad colour",
     R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"tint": "#GG0000"}}]}]})J",
     "scene/00.json: /objects/0/components/0/fields/tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] "
     "in "
     "0..1, got the string \"#GG0000\""},
    {"short vector", R"J({"objects": [{"name": "A", "position": [1, 2]}]})J",
     "scene/00.json: /objects/0/position: expected [x, y, z] (three numbers), got an array of 2"},
    {"duplicate sibling", R"J({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})J",
     "scene/00.json: /objects/0/children/1/name: another object \"A/B\" already exists (names are unique among "
     "siblings)"},
    {"missing template", R"J({"objects": [{"name": "A", "instance": "Templates/Nope"}]})J",
     "scene/00.json: /objects/0/instance: no template at \"Templates/Nope\" (templates must be defined before their "
     "instances)"},
    {"active templates", R"J({"objects": [{"name": "Templates"}]})J",
     "scene/00.json: /objects/0/active: the top-level \"Templates\" must be inactive (set \"active\": false), or its "
     "templates would run"},
    {"patch of a missing component",
     R"J({"objects": [{"name": "A"}], "patches": [{"target": "A#Probe", "fields": {}}]})J",
     "scene/00.json: /patches/0/target: \"A\" has no Probe component"},
    {"bad JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "scene/00.json: line 2, column 16: not valid JSON: syntax error while parsing object key - unexpected '}'; "
     "expected "
     "string literal"},
    {"number beyond a double", "{\"objects\": [\n  {\"name\": \"A\", \"position\": [0, 1e999, 0]}\n]}",
     "scene/00.json: line 2, column 33: not valid JSON: a number too large at /objects/0/position/1 (expected a "
     "finite number)"},
    {"not an object", "[1, 2]", "scene/00.json: expected an object {\"objects\", \"patches\"}, got an array of 2"},
    {"objects not a list", R"J({"objects": {"name": "A"}})J",
     "scene/00.json: /objects: expected a list of objects, got an object"},
};

TEST_P(BrokenContent, ReportsThePlaceAndReasonAndLeavesNoScene) {
  const BrokenCase& c = GetParam();
  content.Write("scene/00.json", c.scene);
  auto r = Load();
  // This has to stop the test, since front() on an empty list of errors is undefined.
  ASSERT_FALSE(r.ok());
  // Only the first error is compared. All of them are printed when it differs, which helps when
  // another problem was reported before it.
  EXPECT_EQ(r.errors.front().ToString(), c.expected) << Errors(r);
  // The world was empty before the load, so anything counted here was left behind by it.
  EXPECT_EQ(world.TopLevelCount(), 0) << "no partial scene may remain";
  EXPECT_EQ(world.liveComponentCount(), 0);
  EXPECT_EQ(Probe::awakes, 0) << "nothing of a broken scene may wake";
}

// GoogleTest accepts only letters, digits and underscores in these names, so "wrong type int"
// becomes "wrong_type_int".
INSTANTIATE_TEST_SUITE_P(Table, BrokenContent, ::testing::ValuesIn(kBroken), [](const auto& info) {
  std::string name = info.param.what;
  // The cast below is needed because isalnum is undefined for negative values, which a plain char
  // can have.
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST_F(LoaderTest, EveryProblemIsReportedNotOnlyTheFirst) {
  // The problems are spread over three files and over both stages of a load. The second file
  // repeats the name "A", and the roster has an "objects" list, which is refused there even when
  // empty.
  content.Write("scene/00.json", R"J({"objects": [
    {"name": "A", "components": [{"type": "Probe", "fields": {"count": "x", "mood": "nope", "door": "Missing"}}]},
    {"name": "B", "components": [{"type": "Nope"}]}]})J");
  content.Write("scene/10.json", R"J({"objects": [{"name": "A"}]})J");
  content.Write("roster.json", R"J({"objects": []})J");
  auto r = Load();
  std::vector<std::string> places;
  for (const auto& e : r.errors) places.push_back(e.file + " " + e.jsonPath);
  // The order is part of the expectation. What is wrong in the entries comes first, file by file
  // up to the roster. The missing door comes last although it stands in the first file, because
  // references are resolved once all files have been read.
  EXPECT_EQ(places, (std::vector<std::string>{
                        "scene/00.json /objects/0/components/0/fields/count",
                        "scene/00.json /objects/0/components/0/fields/mood",
                        "scene/00.json /objects/1/components/0/type",
                        "scene/10.json /objects/0/name",
                        "roster.json /objects",
                        "scene/00.json /objects/0/components/0/fields/door",
                    }))
      << Errors(r);
  EXPECT_EQ(world.TopLevelCount(), 0);
}

TEST_F(LoaderTest, AMissingSceneFolderIsAnError) {
  // The folder that TempContent provides is removed again, leaving no scene files to read.
  std::filesystem::remove_all(content.dir() / "scene");
  auto r = Load();
  ASSERT_EQ(r.errors.size(), 1u);
  // There is no single file to blame, so the error names the folder.
  EXPECT_EQ(r.errors[0].file, "scene");
}

TEST_F(LoaderTest, ATemplateErrorIsReportedOnceNotPerCopy) {
  // Both copies take over the door that leads nowhere, which could give three errors for one
  // mistake. Only the place in the template is reported, as that is where it has to be corrected.
  content.Write("scene/00.json", R"J({"objects": [
    {"name": "Templates", "active": false, "children": [{"name": "T", "components": [{"type": "Probe", "fields": {"door": "Gone"}}]}]},
    {"name": "C1", "instance": "Templates/T"}, {"name": "C2", "instance": "Templates/T"}]})J");
  auto r = Load();
  ASSERT_EQ(r.errors.size(), 1u) << Errors(r);
  EXPECT_EQ(r.errors[0].jsonPath, "/objects/0/children/0/components/0/fields/door");
}

}  // namespace

namespace {

TEST_F(LoaderTest, AnUnreadableFileDoesNotBuryItsErrorUnderMissingReferences) {
  // The object "B" would come from the second file, which is not valid JSON. Saying that "B" is
  // missing would only follow from that, so the reference is not reported, while the wrong type of
  // count, a mistake of its own, still is.
  content.Write(
      "scene/00.json",
      R"J({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"door": "B", "count": "x"}}]}]})J");
  content.Write("scene/10.json", R"J({"objects": [{"name": "B",]})J");
  auto r = Load();
  ASSERT_EQ(r.errors.size(), 2u) << Errors(r);
  EXPECT_EQ(r.errors[0].jsonPath, "/objects/0/components/0/fields/count");
  EXPECT_EQ(r.errors[1].file, "scene/10.json");
}

TEST_F(LoaderTest, PlacesLeadBackToTheEntries) {
  // The values of the copy have different origins: levels comes from the template and count from
  // the patch. PlaceOf has to tell them apart field by field.
  content.Write("scene/00.json", R"J({"objects": [
    {"name": "Templates", "active": false, "children": [{"name": "T", "components": [{"type": "Probe", "fields": {"levels": [1, 2]}}],
      "children": [{"name": "Kid"}]}]},
    {"name": "C", "instance": "Templates/T"}],
    "patches": [{"target": "C#Probe", "fields": {"count": 3}}]})J");
  auto r = Load();
  ASSERT_TRUE(r.ok()) << Errors(r);
  Probe* copy = ProbeAt("C");
  // The field is given as a path, with the index in the list after a slash, and the place found
  // ends in that same path.
  auto place = r.PlaceOf(copy, "levels/1");
  EXPECT_EQ(place.file + " " + place.jsonPath, "scene/00.json /objects/0/children/0/components/0/fields/levels/1");
  EXPECT_EQ(r.PlaceOf(copy, "count").jsonPath, "/patches/0/fields/count");
  // The copy itself has an entry of its own, the one that asks for the instance. Its child Kid has
  // none, so the place checked next lies in the template.
  EXPECT_EQ(r.PlaceOf(world.Find("C")).jsonPath, "/objects/1");
  EXPECT_EQ(r.PlaceOf(world.Find("C/Kid")).jsonPath, "/objects/0/children/0/children/0")
      << "a copied part points at the template";
}

}  // namespace

namespace {

TEST_F(LoaderTest, AFailedLoadRemovesOnlyWhatItMade) {
  // This object and its component are in the world before the load. The scene then uses the same
  // name a second time, which makes the load fail after it has already read the entry for "New".
  Object* keep = world.Create("Keep");
  keep->AddComponent<Probe>();
  content.Write("scene/00.json",
                R"J({"objects": [{"name": "New", "components": [{"type": "Probe", "fields": {"door": "Keep"}}]},
    {"name": "Keep"}]})J");
  auto r = Load();
  ASSERT_EQ(r.errors.size(), 1u) << Errors(r);
  EXPECT_EQ(r.errors[0].jsonPath, "/objects/1/name");
  ASSERT_EQ(world.TopLevelCount(), 1);
  // Compared by pointer: it must be the same object, not another one that happens to have its
  // name.
  EXPECT_EQ(world.TopLevel(0), keep);
  // The one component left is the Probe added above. The one belonging to "New" is gone.
  EXPECT_EQ(world.liveComponentCount(), 1);
  world.Frame(0.1f);  // the world runs on as before
  // The single wake-up belongs to the Probe on Keep. A second one would mean that something of the
  // failed scene had still run.
  EXPECT_EQ(Probe::awakes, 1);
}

}  // namespace

namespace {

// Every value of a scene using every field kind, replaced in turn by a value of every JSON
// type: the load either succeeds or reports errors with nothing left behind, never crashes.
TEST_F(LoaderTest, AnyValueOfAnyTypeAnywhereIsReportedNotACrash) {
  // The scene also has a template with a copy, a button handler and a patch, so that wrong values
  // reach those parts of the loader too and not just the fields.
  const nlohmann::json scene = nlohmann::json::parse(R"J({"objects": [
    {"name": "Templates", "active": false, "children": [{"name": "T", "components": [{"type": "Probe", "fields": {"door": "Templates/T"}}]}]},
    {"name": "Door", "instance": "Templates/T", "position": [1, 2, 3],
     "components": [{"type": "Text", "fields": {"text": "Open", "alignment": "UpperLeft"}},
                    {"type": "Button", "fields": {"handlers": [{"target": "Door#Probe", "method": "Ring"}]}}]},
    {"name": "Thing", "rotation": [0, 90, 0], "components": [{"type": "Probe", "enabled": true, "fields": {
       "count": 1, "big": 2, "speed": 1.5, "on": true, "title": "t", "price": "10", "mood": "busy", "size": [3, 4],
       "offset": [5, 6, 7], "turn": [0, 180, 0], "tint": "#FF0000", "door": "Door", "partner": "Door#Probe", "label": "Door",
       "any": "Door", "levels": [1, 2], "nodes": ["Door", null], "stops": [{"label": "a", "at": "Door", "wait": 2}],
       "home": {"label": "h", "at": "Door"}}}],
     "children": [{"name": "Kid"}]}],
    "patches": [{"target": "Thing#Probe", "fields": {"count": 3}}]})J");
  // One value or more of each JSON type, with numbers as zero, negative and fraction. "Door" is
  // the path of a real object and so gets further than "x" where a reference is expected. The last
  // two are the array [1, 2, 3] and an object with a name.
  const nlohmann::json replacements[] = {
      nullptr,   true,           0, -1, 1.5, "x", "Door", nlohmann::json::array(), nlohmann::json::object(),
      {1, 2, 3}, {{"name", "X"}}};
  content.Write("scene/00.json", scene.dump());
  auto clean = Load();
  // The unchanged scene has to load first. If it were broken itself, the failures below would
  // prove nothing about the replaced values.
  ASSERT_TRUE(clean.ok()) << Errors(clean);

  std::vector<nlohmann::json::json_pointer> leaves;
  // A std::function, because the lambda has to call itself by name to go down into objects and
  // lists.
  std::function<void(const nlohmann::json&, const nlohmann::json::json_pointer&)> collect = [&](const nlohmann::json& v,
                                                                                                const auto& at) {
    // Each value is noted before its parts are visited, so the list holds whole objects and arrays
    // as well, and the document itself as the first entry.
    leaves.push_back(at);
    if (v.is_object())
      for (auto it = v.begin(); it != v.end(); ++it) collect(*it, at / it.key());
    if (v.is_array())
      for (size_t i = 0; i < v.size(); ++i) collect(v[i], at / i);
  };
  collect(scene, nlohmann::json::json_pointer());
  for (const auto& at : leaves) {
    for (const auto& value : replacements) {
      // A new world for every replacement, since the fixture's world already holds the scene that
      // loaded and its names would clash.
      World fresh;
      nlohmann::json broken = scene;
      // The pointer may be the root, and then the replacement is the entire document.
      broken[at] = value;
      content.Write("scene/00.json", broken.dump());
      auto r = engine::LoadScene(fresh, content.dir());
      // Success is allowed, because some replacements are legal where they land, such as "x" for a
      // title. Only a failed load has more to prove: it must leave nothing behind and blame the
      // one file there is.
      if (!r.ok()) {
        EXPECT_EQ(fresh.TopLevelCount(), 0) << at.to_string() << " = " << value.dump();
        for (const auto& e : r.errors) EXPECT_EQ(e.file, "scene/00.json") << e.ToString();
      }
    }
  }
}

}  // namespace

namespace {

// The schema tools read: each field with its type in reflection order, lists and records
// typed by their element even when empty, and the calls content may bind.
TEST_F(LoaderTest, SchemaTypesEveryFieldKindAndListsTheCalls) {
  // The ordered kind of JSON keeps keys in the order they were added, which the default kind would
  // sort. Probe is in the schema because SetUp registered it.
  const nlohmann::ordered_json schema = engine::ComponentSchema()["components"]["Probe"];
  // Used twice below, for the single record and as the element type of the list, since both must
  // describe Stop in the same way.
  const nlohmann::ordered_json stop = {{"record", {{"label", "string"}, {"at", "object"}, {"wait", "int"}}}};
  const nlohmann::ordered_json fields = {
      {"count", "int"},
      {"big", "long"},
      {"speed", "float"},
      {"on", "bool"},
      {"title", "string"},
      {"price", "money"},
      {"mood", {{"enum", {"calm", "busy", "burning"}}}},
      {"size", "vec2"},
      {"offset", "vec3"},
      {"turn", "quat"},
      {"tint", "color"},
      {"door", "object"},
      {"partner", {{"component", "Probe"}}},
      {"label", {{"component", "Text"}}},
      {"any", {{"component", "Component"}}},
      {"levels", {{"list", "int"}}},
      {"nodes", {{"list", "object"}}},
      {"stops", {{"list", stop}}},
      {"home", stop},
  };
  // Compared as indented text, so the order of the fields counts, and a difference shows up at the
  // line of the field concerned.
  EXPECT_EQ(schema["fields"].dump(1), fields.dump(1));
  // Only calls that were registered are listed. Awake and Reflect are methods of Probe too, but
  // content can't bind them.
  EXPECT_EQ(schema["calls"], nlohmann::ordered_json::array({"Ring"}));
  // Engine components are there too, with the calls they register (none for a text).
  EXPECT_EQ(engine::ComponentSchema()["components"]["Text"]["calls"], nlohmann::ordered_json::array());
}

}  // namespace
