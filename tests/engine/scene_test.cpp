// Scene graph: paths, transforms, cloning with reference remapping, weak references,
// the registry and the JSON dump of reflected fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/reflect_json.h"
#include "engine/registry.h"
#include "engine/world.h"

using namespace engine;

enum class Mood { Calm, Busy, Burning };
// Names are matched to enumerators by position, so Busy, with value 1, reads names[1]; reordering
// one list means reordering the other. The specialization has to come before the code that
// reflects a Mood field.
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::string_view names[] = {"Calm", "Busy", "Burning"};
};

namespace {

// A plain struct with its own Reflect, so that references nested inside a vector element are
// visited as well.
struct Waypoint {
  Vec3 position;
  Object* marker = nullptr;
  void Reflect(Reflector& r) {
    r.Field("position", position);
    r.Field("marker", marker);
  }
};

// Carries one field of each kind that cloning and the dump have to handle. Both work from what
// Reflect lists, so a new field takes part only once it is added there.
struct Holder : Behaviour<Holder> {
  Object* door = nullptr;      // inside the template
  Object* outside = nullptr;   // elsewhere in the scene
  Holder* peer = nullptr;      // a component inside the template
  Weak<Object> weakDoor;
  std::vector<Waypoint> route;
  std::string price = "1500";
  Mood mood = Mood::Busy;
  int count = 3;
  // Set by Awake alone and left out of Reflect; it records whether door already pointed to the
  // right object when Awake ran.
  std::string doorPathAtAwake;

  void Awake() override { doorPathAtAwake = door ? door->Path() : ""; }
  void Reflect(Reflector& r) override {
    r.Field("door", door);
    r.Field("outside", outside);
    r.Field("peer", peer);
    r.Field("weakDoor", weakDoor);
    r.Field("route", route);
    r.Money("price", price);
    r.Field("mood", mood);
    r.Field("count", count);
  }
};

TEST(Scene, PathsFindAndChildren) {
  World world;
  Object* city = world.Create("City0");
  Object* buildings = world.Create("Buildings", city);
  Object* bakery = world.Create("Bakery", buildings);
  // Bank is the second child, index 1, until Bakery is moved to the end below.
  world.Create("Bank", buildings)->SetActive(false);
  EXPECT_EQ(world.Find("City0/Buildings/Bakery"), bakery);
  EXPECT_EQ(city->Find("Buildings/Bank"), buildings->Child(1));  // inactive objects are found too
  EXPECT_EQ(city->Find(""), city);
  // A missing segment in the middle of a path gives null, although the last name exists elsewhere.
  EXPECT_EQ(world.Find("City0/Nope/Bakery"), nullptr);
  EXPECT_EQ(bakery->Path(), "City0/Buildings/Bakery");
  EXPECT_EQ(buildings->ChildCount(), 2);
  EXPECT_EQ(buildings->Child(5), nullptr);
  EXPECT_EQ(city->parent(), nullptr);
  // The order changes from Bakery, Bank to Bank, Bakery.
  bakery->SetAsLastSibling();
  EXPECT_EQ(buildings->Child(1), bakery);
}

TEST(Scene, WorldTransformThroughParents) {
  World world;
  Object* parent = world.Create("P");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Quat::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  Object* child = world.Create("C", parent);
  child->SetLocalPosition({0, 0, 1});
  Vec3 p = child->position();
  EXPECT_NEAR(p.x, 12, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
  child->SetPosition({10, 5, -4});
  EXPECT_NEAR(Distance(child->position(), Vec3{10, 5, -4}), 0, 1e-4f);
  child->SetRotation(Quat::Euler(0, 30, 0));
  EXPECT_LT(Angle(child->rotation(), Quat::Euler(0, 30, 0)), 0.01f);
  EXPECT_LT(Angle(child->localRotation(), Quat::Euler(0, -60, 0)), 0.01f);
  // Reparenting keeps the world pose by default.
  Vec3 before = child->position();
  child->SetParent(nullptr);
  EXPECT_NEAR(Distance(child->position(), before), 0, 1e-4f);
  EXPECT_EQ(child->Path(), "C");
}


// World values are kept: whatever moves an ancestor or the object itself (a local value set, a
// move in the hierarchy) shows at the next read, equal to a fresh walk up the chain.
TEST(Scene, CachedWorldValuesFollowEveryChange) {
  World world;
  Object* a = world.Create("A");
  Object* b = world.Create("B", a);
  Object* c = world.Create("C", b);
  Object* other = world.Create("Other");
  other->SetLocalPosition({0, 7, 0});
  c->SetLocalPosition({1, 0, 0});
  auto fresh = [](const Object* o) {
    // Walks the chain the long way round.
    Vec3 p = o->localPosition();
    Quat q = o->localRotation();
    for (const Object* up = o->parent(); up != nullptr; up = up->parent()) {
      p = up->localPosition() + up->localRotation() * Scale(up->localScale(), p);
      q = up->localRotation() * q;
    }
    return std::pair{p, q};
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  Step steps[] = {
      {"first read", [] {}},
      {"grandparent moved", [&] { a->SetLocalPosition({5, 0, 0}); }},
      {"parent turned", [&] { b->SetLocalRotation(Quat::Euler(0, 90, 0)); }},
      {"parent scaled on one axis", [&] { b->SetLocalScale({3, b->localScale().y, b->localScale().z}); }},
      {"own local value set", [&] { c->SetLocalPosition({c->localPosition().x, c->localPosition().y, 2}); }},
      {"moved under another parent, local values kept", [&] { c->SetParent(other, false); }},
      {"world position set", [&] { c->SetPosition({1, 2, 3}); }},
  };
  for (const Step& s : steps) {
    s.change();
    auto [p, q] = fresh(c);
    EXPECT_LT(Distance(c->position(), p), 1e-4f) << s.what;
    EXPECT_LT(Angle(c->rotation(), q), 0.01f) << s.what;
    c->position();  // a second read gives the same
    EXPECT_LT(Distance(c->position(), p), 1e-4f) << s.what;
  }
  EXPECT_NEAR(c->lossyScale().x, 1, 1e-6f);  // under Other now
}
// Finding by type compares type keys: a base finds its subclasses, a subclass never finds
// its base, and an unrelated class nothing.
struct Lamp : Behaviour<Lamp> {
  using WorldListed = Lamp;
};
struct Torch : Behaviour<Torch, Lamp> {};  // keeps no list: the Lamp list holds it
struct Beacon : Behaviour<Beacon, Lamp> {
  using WorldListed = Beacon;  // a list of its own
};
struct Bystander : Behaviour<Bystander> {};

TEST(Scene, TypeKeysFindSubclassesButNeverBases) {
  World world;
  Object* o = world.Create("O");
  auto* bystander = o->AddComponent<Bystander>();
  auto* torch = o->AddComponent<Torch>();
  EXPECT_EQ(o->GetComponent<Lamp>(), torch);
  EXPECT_EQ(o->GetComponent<Torch>(), torch);
  EXPECT_EQ(o->GetComponent<Beacon>(), nullptr);
  EXPECT_EQ(o->GetComponent<Bystander>(), bystander);
  EXPECT_EQ(o->GetComponent<Component>(), bystander);
  EXPECT_TRUE(torch->Is<Lamp>());
  EXPECT_FALSE(bystander->Is<Lamp>());
  std::unique_ptr<Component> copy = torch->Clone();
  EXPECT_NE(copy->As<Torch>(), nullptr);  // a copy keeps its class's key
  EXPECT_EQ(o->GetComponents<Lamp>().size(), 1u);
}

// The World's lists of enabled components by type stay what a scan of every component would
// find, in creation order, through a long run of enabling, disabling, activating,
// deactivating, cloning and destroying, inside and between frames.
TEST(Scene, TypeListsStayTrueThroughEnableDisableAndDestroy) {
  World world;
  Random random(7);
  std::vector<Object*> objects{world.Create("Root")};
  auto scan = [&](const TypeKey* listKey) {
    std::vector<Component*> expected;
    for (Component* c : world.Components()) {
      const TypeKey* key = &c->typeKey();
      while (key != nullptr && !key->listed) key = key->base;
      if (key == listKey && c->isActiveAndEnabled() && !c->isDying() && !c->object()->isDying()) expected.push_back(c);
    }
    return expected;
  };
  auto listed = [](auto view) {
    std::vector<Component*> out;
    for (auto* c : view) out.push_back(c);
    return out;
  };
  // Dropped before a frame frees them: a destroyed object, or one made under it since.
  auto alive = [&] {
    std::erase_if(objects, [&](Object* o) {
      for (Object* up = o; up != nullptr; up = up->parent())
        if (up->isDying()) return true;
      return false;
    });
  };
  auto pick = [&]() -> Object* { return objects[static_cast<size_t>(random.Range(0, static_cast<int>(objects.size())))]; };
  auto pickComponent = [&]() -> Component* {
    Object* o = pick();
    return o->ComponentCount() == 0 ? nullptr : o->ComponentAt(random.Range(0, o->ComponentCount()));
  };
  for (int step = 0; step < 3000; ++step) {
    switch (random.Range(0, 9)) {
      case 0:
        objects.push_back(world.Create("O" + std::to_string(step), random.Range(0, 3) ? pick() : nullptr));
        break;
      case 1:
      case 2: {
        Object* o = pick();
        switch (random.Range(0, 4)) {
          case 0: o->AddComponent<Lamp>(); break;
          case 1: o->AddComponent<Torch>(); break;
          case 2: o->AddComponent<Beacon>(); break;
          default: o->AddComponent<Bystander>(); break;
        }
        break;
      }
      case 3:
        if (Component* c = pickComponent()) c->SetEnabled(!c->enabled());
        break;
      case 4: {
        Object* o = pick();
        if (o != objects[0]) o->SetActive(!o->activeSelf());
        break;
      }
      case 5: {
        Object* o = pick();
        if (o != objects[0] && random.Range(0, 3) == 0) world.Destroy(o);
        break;
      }
      case 6:
        if (Component* c = pickComponent(); c && random.Range(0, 3) == 0) world.Destroy(c);
        break;
      case 7:
        if (objects.size() < 300) {
          Object* copy = world.Instantiate(*pick(), random.Range(0, 2) ? pick() : nullptr);
          std::vector<Object*> stack{copy};
          while (!stack.empty()) {  // the copy and everything under it can be picked
            Object* o = stack.back();
            stack.pop_back();
            objects.push_back(o);
            for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
          }
        }
        break;
      default:
        alive();
        world.Frame(1.0f / 60);
        break;
    }
    ASSERT_EQ(listed(world.Enabled<Lamp>()), scan(&kTypeKey<Lamp>)) << "step " << step;
    ASSERT_EQ(listed(world.Enabled<Beacon>()), scan(&kTypeKey<Beacon>)) << "step " << step;
  }
  world.Frame(1.0f / 60);
  EXPECT_GT(world.liveComponentCount(), 100);  // the run built a scene worth checking
}

TEST(Scene, InstantiateRemapsReferencesIntoTheCopyAndKeepsOutsideOnes) {
  World world;
  Object* street = world.Create("Street");
  Object* prefabs = world.Create("Prefabs");
  prefabs->SetActive(false);  // templates stay asleep
  Object* truck = world.Create("Truck", prefabs);
  Object* door = world.Create("Door", truck);
  auto* holder = truck->AddComponent<Holder>();
  auto* peer = door->AddComponent<Holder>();
  holder->door = door;
  holder->weakDoor = door;
  holder->outside = street;
  holder->peer = peer;
  holder->route = {{{1, 0, 0}, door}, {{2, 0, 0}, street}};
  holder->mood = Mood::Burning;

  Object* copy = world.Instantiate(*truck, {5, 0, 5}, Quat::Euler(0, 90, 0), street);
  auto* h = copy->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(copy->Path(), "Street/Truck");
  EXPECT_EQ(h->door, copy->Find("Door"));
  EXPECT_EQ(h->weakDoor.Get(), copy->Find("Door"));
  EXPECT_EQ(h->peer, copy->Find("Door")->GetComponent<Holder>());
  EXPECT_EQ(h->outside, street);
  EXPECT_EQ(h->route[0].marker, copy->Find("Door"));
  EXPECT_EQ(h->route[1].marker, street);
  EXPECT_EQ(h->mood, Mood::Burning);
  EXPECT_EQ(h->doorPathAtAwake, "Street/Truck/Door");  // Awake runs after remapping
  EXPECT_NEAR(Distance(copy->position(), Vec3{5, 0, 5}), 0, 1e-4f);
  // The template is untouched and still asleep.
  EXPECT_EQ(holder->door, door);
  EXPECT_EQ(holder->doorPathAtAwake, "");
}

TEST(Scene, DestroyIsDeferredAndWeakReferencesClear) {
  World world;
  Object* truck = world.Create("Truck");
  // The component sits on a child, so destroying the truck has to reach the whole subtree.
  world.Create("Crew", truck)->AddComponent<Holder>();
  Weak<Object> weak = truck;
  Weak<Holder> weakHolder = truck->Find("Crew")->GetComponent<Holder>();
  world.Destroy(truck);
  EXPECT_EQ(world.Find("Truck"), truck);  // still there until the frame ends
  EXPECT_TRUE(truck->isDying());
  world.Frame(0.1f);
  // The end of the frame removes the object, and both weak references, to the object and to a
  // component below it, then read as empty.
  EXPECT_EQ(world.Find("Truck"), nullptr);
  EXPECT_FALSE(weak);
  EXPECT_EQ(weakHolder.Get(), nullptr);

  Object* later = world.Create("Later");
  world.Destroy(later, 1.0f);
  // Nine frames make 0.9 s, short of the delay. The next one brings it to 1.05 s, clear of 1.0, so
  // rounding in the summed time cannot decide the outcome.
  for (int i = 0; i < 9; ++i) world.Frame(0.1f);
  EXPECT_NE(world.Find("Later"), nullptr);
  world.Frame(0.15f);
  EXPECT_EQ(world.Find("Later"), nullptr);
  EXPECT_EQ(world.liveComponentCount(), 0);
}

// Counts its life-cycle calls and updates, and keeps the world's update order.
struct Diary : Behaviour<Diary> {
  std::vector<std::string>* order = nullptr;
  std::string name;
  int awakes = 0, enables = 0, starts = 0, updates = 0, disables = 0, destroys = 0, rings = 0;
  Diary() { RegisterCall("Ring", &Diary::Ring); }
  void Ring() { ++rings; }
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
  void Update() override {
    ++updates;
    if (order) order->push_back(name);
  }
  void OnDisable() override { ++disables; }
  void OnDestroy() override { ++destroys; }
};

// A pooled object leaves as a destroyed one does (at the frame's end, with OnDisable, its
// weak references, calls and place in the scene gone) but stays whole; revived, it is placed
// like a fresh copy of its template and runs after everything older, Start included.
TEST(Scene, RetiredObjectsLeaveLikeDestroyedOnesAndComeBackLikeFreshCopies) {
  World world;
  std::vector<std::string> order;
  Object* templates = world.Create("Templates");
  templates->SetActive(false);
  Object* templ = world.Create("Truck", templates);
  world.Create("Lights", templ)->SetActive(false);
  templ->SetLocalPosition({1, 2, 3});
  Object* street = world.Create("Street");
  Object* truck = world.Instantiate(*templ, street);
  auto* diary = truck->AddComponent<Diary>();
  diary->order = &order;
  diary->name = "truck";
  truck->Find("Lights")->SetActive(true);
  truck->SetLocalPosition({9, 9, 9});
  world.Frame(0.1f);
  ASSERT_EQ(diary->updates, 1);
  diary->Invoke("Ring", 0.5f);
  Weak<Object> weakTruck = truck;
  Weak<Diary> weakDiary = diary;

  world.Retire(truck);
  EXPECT_EQ(world.Find("Street/Truck"), truck);  // gone only at the frame's end
  EXPECT_FALSE(world.IsRetired(truck));
  world.Frame(0.1f);
  EXPECT_EQ(diary->updates, 1);  // marked at once: no update in that frame
  EXPECT_EQ(diary->disables, 1);
  EXPECT_EQ(diary->destroys, 0);  // kept, not freed
  EXPECT_TRUE(world.IsRetired(truck));
  EXPECT_EQ(world.Find("Street/Truck"), nullptr);
  EXPECT_EQ(weakTruck.Get(), nullptr);
  EXPECT_EQ(weakDiary.Get(), nullptr);
  const std::vector<Component*> live = world.Components();
  EXPECT_EQ(std::count(live.begin(), live.end(), diary), 0);

  // Something made while it was parked runs before it once it is back.
  auto* newer = world.Create("Newer")->AddComponent<Diary>();
  newer->order = &order;
  newer->name = "newer";
  world.Create("Last", street);
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);  // its call would have rung by now

  ASSERT_EQ(world.Revive(truck, *templ, street), truck);
  EXPECT_FALSE(world.IsRetired(truck));
  EXPECT_EQ(truck->parent(), street);
  EXPECT_EQ(truck->SiblingIndex(), 1);  // the last child, as a copy is placed
  EXPECT_EQ(truck->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(truck->Find("Lights")->activeSelf());
  EXPECT_EQ(diary->enables, 2);
  EXPECT_EQ(diary->awakes, 1);  // Awake once in a lifetime
  EXPECT_EQ(weakTruck.Get(), nullptr);  // an old reference never reaches the new life
  Weak<Diary> again = diary;
  EXPECT_EQ(again.Get(), diary);
  order.clear();
  world.Frame(0.1f);
  EXPECT_EQ(diary->starts, 2);
  EXPECT_EQ(diary->rings, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"newer", "truck"}));

  // Only a retired object of the template's shape comes back.
  LogCapture log;
  EXPECT_EQ(world.Revive(truck, *templ, street), nullptr);
  world.Retire(truck);
  world.Frame(0.1f);
  EXPECT_EQ(world.Revive(truck, *world.Find("Street/Last"), street), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(world.IsRetired(truck));
}

TEST(Scene, RegistryCreatesByNameAndDumpWritesReflectedFields) {
  ComponentRegistry::Register<Holder>("Holder");
  World world;
  Object* o = world.Create("Shop");
  auto* h = o->AddComponent("Holder")->As<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->TypeName(), "Holder");
  Object* door = world.Create("Door", o);
  h->door = door;
  h->peer = h;
  h->route = {{{1, 2, 3}, nullptr}};
  nlohmann::json dump = ReflectToJson(*h);
  EXPECT_EQ(dump["door"], "Shop/Door");
  EXPECT_TRUE(dump["outside"].is_null());
  EXPECT_EQ(dump["peer"], "Shop:Holder");
  EXPECT_EQ(dump["price"], "1500");
  EXPECT_EQ(dump["mood"], "Busy");
  EXPECT_EQ(dump["count"], 3);
  EXPECT_EQ(dump["route"][0]["position"], nlohmann::json::array({1.0, 2.0, 3.0}));

  LogCapture capture;
  EXPECT_EQ(o->AddComponent("NoSuchType"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(ComponentRegistry::Has("Button"));  // the engine's own are there
}

}  // namespace
