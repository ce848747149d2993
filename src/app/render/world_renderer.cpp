#include "app/render/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/render/probe.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/fire/fire_car_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/roads/graph.h"

namespace app::render {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

constexpr Vec3 kLight{0.45f, 0.8f, -0.35f};  // towards the sun
constexpr float kInfinityF = 1e30f;

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
uint32_t Hash(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return static_cast<uint32_t>(x);
}

struct Painter {
  Batch& opaque;
  std::vector<Vertex>& overlay;  // see-through, drawn after the opaque pass
  const AtlasRegion& white;
  Vec3 camRight, camUp, camForward;

  Vertex V(Vec3 p, Color c, float u, float v) const { return {p.x, p.y, p.z, u, v, ToRgba8(c), 0}; }
  Vertex W(Vec3 p, Color c) const { return V(p, c, white.u0, white.v0); }

  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) { opaque.Quad(W(a, col), W(b, col), W(c, col), W(d, col)); }
  // A flat quad on the ground plane (y), axis from a to b, `half` wide.
  void Strip(Vec3 a, Vec3 b, float half, float y, Color col) {
    Vec3 d = engine::Normalized(Vec3{b.x - a.x, 0, b.z - a.z});
    Vec3 n{-d.z * half, 0, d.x * half};
    Quad({a.x + n.x, y, a.z + n.z}, {b.x + n.x, y, b.z + n.z}, {b.x - n.x, y, b.z - n.z}, {a.x - n.x, y, a.z - n.z}, col);
  }
  void Disc(Vec3 c, float r, float y, Color col, int sides = 16) {
    for (int i = 0; i < sides; ++i) {
      float a0 = 2 * engine::kPi * i / sides, a1 = 2 * engine::kPi * (i + 1) / sides;
      opaque.Triangle(W({c.x, y, c.z}, col), W({c.x + std::cos(a0) * r, y, c.z + std::sin(a0) * r}, col),
                      W({c.x + std::cos(a1) * r, y, c.z + std::sin(a1) * r}, col));
    }
  }
  // An oriented box: centre, half sizes along the rotation's axes; faces lit by the sun.
  void Box(Vec3 centre, Vec3 half, const Quat& rot, Color col, Color top) {
    Vec3 ax = rot * Vec3{half.x, 0, 0}, ay = rot * Vec3{0, half.y, 0}, az = rot * Vec3{0, 0, half.z};
    auto P = [&](float sx, float sy, float sz) { return centre + ax * sx + ay * sy + az * sz; };
    Vec3 L = engine::Normalized(kLight);
    auto lit = [&](Vec3 n, Color c) {
      float k = 0.62f + 0.38f * std::max(0.0f, engine::Dot(engine::Normalized(n), L));
      return Shade(c, k);
    };
    Quad(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), lit(ay, top));        // top
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), lit(az, col));        // +z
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), lit(-az, col));   // -z
    Quad(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), lit(ax, col));        // +x
    Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), lit(-ax, col));   // -x
  }
  // A rectangle on a box face: `o` its centre, `u`/`v` half axes; nudged off the face.
  void Decal(Vec3 o, Vec3 u, Vec3 v, Vec3 normal, Color col) {
    Vec3 n = normal * 0.02f;
    Quad(o - u - v + n, o + u - v + n, o + u + v + n, o - u + v + n, col);
  }
  // A camera-facing sprite, see-through; `lift` raises it so its foot stands on p.
  void Billboard(const Sprite* s, Vec3 p, float w, float h, Color col, bool foot = true, float spin = 0) {
    AtlasRegion r = s ? s->region : white;
    Vec3 base = foot ? p + camUp * (h * 0.5f) : p;
    float c = std::cos(spin), sn = std::sin(spin);
    Vec3 ru = (camRight * c + camUp * sn) * (w * 0.5f);
    Vec3 up = (camUp * c - camRight * sn) * (h * 0.5f);
    // Pull towards the camera a little so it sorts over what it stands on.
    base = base - camForward * 0.3f;
    Vertex a = V(base - ru - up, col, r.u0, r.v1), b = V(base + ru - up, col, r.u1, r.v1);
    Vertex cc = V(base + ru + up, col, r.u1, r.v0), d = V(base - ru + up, col, r.u0, r.v0);
    overlay.insert(overlay.end(), {a, b, cc, a, cc, d});
  }
};

float Time(engine::World& w) { return static_cast<float>(w.time().time); }

// Buildings: palette by id so each street reads as a row of different shops.
const uint32_t kWallColours[] = {0xF2A65A, 0x7FB3D5, 0xF7DC6F, 0xBB8FCE, 0x82E0AA, 0xF1948A, 0x85C1E9, 0xF8C471, 0x73C6B6, 0xE59866};

void DrawBuilding(Painter& p, engine::World& world, game::BuildingManager& b, WorldStats& stats, SpriteSet& sprites) {
  engine::Object& o = *b.object();
  ++stats.buildings;
  Vec3 pos = o.position();
  Quat rot = o.rotation();
  Vec3 scale = o.lossyScale();
  // The model of the state (clean, burnt or lit) is a child whose scale is the box and whose
  // position its centre; without one, a shop-sized box stands on the building's point.
  engine::Object* model = b.buildState == game::BuildingState::clean   ? b.buildClean
                          : b.buildState == game::BuildingState::burnt ? b.buildBurnt
                                                                       : b.buildLight;
  if (!model || !model->activeInHierarchy() || model == &o) model = b.meshShow != &o ? b.meshShow : nullptr;
  Vec3 size{3.2f, 2.6f + 0.7f * static_cast<float>(Hash(b.idBuilding + 7) % 4), 3.2f};
  Vec3 centre;
  if (model && !(model->lossyScale() == Vec3::One())) {
    Vec3 ms = model->lossyScale();
    size = {std::fabs(ms.x), std::fabs(ms.y), std::fabs(ms.z)};
    centre = model->position();
    rot = model->rotation();
    pos = {centre.x, centre.y - size.y * 0.5f, centre.z};
  } else {
    size = engine::Scale(size, scale);
    centre = pos + Vec3{0, size.y * 0.5f, 0};
  }
  Vec3 half = size * 0.5f;
  float t = Time(world);
  Color wall = Hex(kWallColours[static_cast<uint32_t>(b.idBuilding) % 10]);
  Color roof = Shade(wall, 0.75f);
  Color window = Hex(0x4A5568), door = Hex(0x6B4F3A);
  bool fire = false;
  switch (b.buildState) {
    case game::BuildingState::clean:
      wall = Mix(wall, Hex(0xD8D8D8), 0.55f);
      roof = Hex(0x9AA0A6);
      window = Hex(0x5D6D7E);
      break;
    case game::BuildingState::burnt:
      wall = Hex(0x4A3F3A);
      roof = Hex(0x2E2926);
      window = Mix(Hex(0x1A1A1A), Hex(0xFF7A1A), 0.35f + 0.25f * std::sin(t * 9 + b.idBuilding));
      door = Hex(0x1E1A18);
      fire = true;
      break;
    case game::BuildingState::light:
      window = Hex(0xFFF08A);
      roof = Shade(wall, 0.7f);
      break;
  }
  // Pavement round the lot, then the box.
  p.Disc(pos, std::max(half.x, half.z) * 1.45f, 0.015f, Hex(0xC9C4B5), 4 * 6);
  p.Box(centre, half, rot, wall, roof);
  // Roof rim and a sign for a building in business.
  Vec3 up = rot * Vec3{0, 1, 0}, fwd = rot * Vec3{0, 0, 1}, right = rot * Vec3{1, 0, 0};
  p.Box(centre + up * (half.y + 0.08f), Vec3{half.x * 0.8f, 0.08f, half.z * 0.8f}, rot, Shade(roof, 0.85f), Shade(roof, 0.9f));
  if (b.buildState == game::BuildingState::light)
    p.Box(centre + up * (half.y + 0.45f) + fwd * (half.z * 0.55f), Vec3{half.x * 0.6f, 0.28f, 0.06f}, rot, Hex(0xFFFFFF),
          Hex(0xEEEEEE));
  // Windows on the four sides; a door at the front (+z, towards the street).
  int floors = std::max(1, static_cast<int>(size.y / 1.1f));
  for (int side = 0; side < 4; ++side) {
    Vec3 n = side == 0 ? fwd : side == 1 ? -fwd : side == 2 ? right : -right;
    Vec3 along = side < 2 ? right : fwd;
    float faceHalf = side < 2 ? half.x : half.z, depth = side < 2 ? half.z : half.x;
    int cols = std::max(1, static_cast<int>(faceHalf * 2 / 1.0f));
    for (int f = 0; f < floors; ++f) {
      if (side == 0 && f == 0) continue;
      float y = -half.y + (f + 0.6f) * (size.y / floors);
      for (int c = 0; c < cols; ++c) {
        float x = -faceHalf + (c + 0.5f) * (faceHalf * 2 / cols);
        Color wc = window;
        if (b.buildState == game::BuildingState::light && Hash(b.idBuilding * 131 + side * 17 + f * 7 + c) % 5 == 0)
          wc = Hex(0xFFE0A0);
        p.Decal(centre + n * depth + along * x + up * y, along * 0.28f, up * 0.26f, n, wc);
      }
    }
  }
  p.Decal(centre + fwd * half.z + up * (-half.y + 0.45f), right * 0.32f, up * 0.45f, fwd, door);

  if (fire) {
    // The fire shrinks with the countdown once enough firemen spray.
    float k = 1;
    if (b.setFireTime && b.timeBurning > 0) k = engine::Clamp(b.runTimeBurning / b.timeBurning, 0.15f, 1.0f);
    const Sprite* flame = sprites.Find("_flame");
    const Sprite* smoke = sprites.Find("_smoke");
    std::vector<std::pair<Vec3, float>> spots;
    // The content's flame points, which the game itself scales down as the fire dies.
    engine::Object* fireRoot = b.buildFire;
    if (fireRoot && fireRoot->activeInHierarchy() && fireRoot->ChildCount() > 0) {
      for (int i = 0; i < fireRoot->ChildCount(); ++i) {
        engine::Object* c = fireRoot->Child(i);
        if (!c->activeInHierarchy()) continue;
        // A point inside the box would burn unseen: it flames from the roof above it.
        Vec3 at = c->position();
        Vec3 local = rot.Inverse() * (at - centre);
        if (std::fabs(local.x) < half.x && std::fabs(local.z) < half.z && at.y < centre.y + half.y) at.y = centre.y + half.y;
        spots.push_back({at, std::fabs(c->lossyScale().x) * (b.setFireTime ? 1.0f : k)});
      }
    } else {
      spots = {{centre + up * half.y + right * (-half.x * 0.4f), 1.0f * k},
               {centre + up * half.y + right * (half.x * 0.35f) + fwd * (half.z * 0.3f), 0.8f * k},
               {centre + up * half.y - fwd * (half.z * 0.3f), 0.9f * k}};
    }
    // Flames grow with the building, so a big store burns like one.
    const float grow = std::max(1.0f, std::min(half.x, half.z) / 1.6f);
    int i = 0;
    for (auto [spot, s] : spots) {
      s *= grow;
      float flick = 1 + 0.12f * std::sin(t * 11 + i * 1.7f);
      float h = 2.4f * s * flick, w = 1.6f * s * (2 - flick);
      p.Billboard(smoke, spot + Vec3{0, h * 0.9f + std::fmod(t * 0.8f + i, 1.5f), 0}, w * 1.3f, w * 1.3f,
                  {1, 1, 1, 0.6f * (1 - std::fmod(t * 0.8f + i, 1.5f) / 1.5f)});
      p.Billboard(flame, spot, w, h, {1, 1, 1, 1}, true, 0.05f * std::sin(t * 7 + i));
      ++i;
    }
  }
}

const uint32_t kSkinColours[] = {0xE53935, 0xD84315, 0xC62828, 0xEF6C00, 0x1565C0, 0x2E7D32};

// `model`: the skin or body child whose scale is the truck's box, when content has one.
void DrawTruck(Painter& p, engine::World& world, engine::Object& o, const engine::Object* model, Color body, bool siren,
               WorldStats& stats) {
  ++stats.trucks;
  Vec3 pos = o.position();
  Quat rot = o.rotation();
  Vec3 s = o.lossyScale();
  Vec3 up = rot * Vec3{0, 1, 0}, fwd = rot * Vec3{0, 0, 1}, right = rot * Vec3{1, 0, 0};
  float L = 1.7f * s.z, W = 0.75f * s.x, H = 0.6f * s.y;
  if (model && !(model->lossyScale() == Vec3::One())) {
    // The body sits on its wheels: a quarter of the box's height goes to them.
    Vec3 m = model->lossyScale();
    L = std::fabs(m.z) * 0.5f, W = std::fabs(m.x) * 0.5f, H = std::fabs(m.y) * 0.5f * 0.8f;
  }
  Vec3 base = pos + up * (H * 0.5f);
  p.Box(base + up * H, {W, H, L}, rot, body, Shade(body, 1.05f));                                   // body
  p.Box(base + up * (H * 2 + 0.08f) - fwd * 0.2f, {W * 0.25f, 0.06f, L * 0.75f}, rot, Hex(0xCFD8DC), Hex(0xECEFF1));  // ladder
  p.Decal(base + up * H + fwd * L, right * W * 0.8f, up * H * 0.35f + up * 0.0f, fwd, Hex(0x90CAF9));    // windscreen
  p.Decal(base + up * (H * 0.6f) + right * W, fwd * L * 0.9f, up * 0.06f, right, Hex(0xFFFFFF));         // stripe
  p.Decal(base + up * (H * 0.6f) - right * W, fwd * L * 0.9f, up * 0.06f, -right, Hex(0xFFFFFF));
  for (float side : {-1.0f, 1.0f})
    for (float along : {-0.65f, 0.65f}) p.Box(pos + up * 0.22f + right * (W * side) + fwd * (L * along), {0.08f, 0.22f, 0.22f}, rot, Hex(0x222222), Hex(0x333333));
  if (siren) {
    bool blink = std::fmod(Time(world) * 4, 1.0f) < 0.5f;
    p.Box(base + up * (H * 2 + 0.1f) + fwd * (L * 0.8f), {W * 0.7f, 0.08f, 0.12f}, rot, blink ? Hex(0xFF1744) : Hex(0x2979FF),
          blink ? Hex(0xFF5252) : Hex(0x448AFF));
  }
}

// A little figure: legs, body, head, hat; `bob` lifts it, `stride` swings the legs.
void DrawPerson(Painter& p, engine::Object& o, Color shirt, Color hat, float bob, float stride, float scale = 1) {
  Vec3 pos = o.position() + Vec3{0, bob, 0};
  Quat rot = o.rotation();
  Vec3 up = rot * Vec3{0, 1, 0}, fwd = rot * Vec3{0, 0, 1}, right = rot * Vec3{1, 0, 0};
  float k = scale * std::fabs(o.lossyScale().y);
  for (float side : {-1.0f, 1.0f})
    p.Box(pos + up * (0.18f * k) + right * (0.07f * side * k) + fwd * (stride * side * 0.08f * k), Vec3{0.055f, 0.18f, 0.06f} * k, rot,
          Hex(0x37474F), Hex(0x37474F));
  p.Box(pos + up * (0.5f * k), Vec3{0.15f, 0.16f, 0.1f} * k, rot, shirt, shirt);
  p.Box(pos + up * (0.78f * k), Vec3{0.1f, 0.1f, 0.1f} * k, rot, Hex(0xF5CBA7), Hex(0xF5CBA7));
  p.Box(pos + up * (0.9f * k), Vec3{0.12f, 0.04f, 0.12f} * k, rot, hat, hat);
}

bool NameHas(const engine::Object& o, std::initializer_list<const char*> words) {
  std::string n = o.name();
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* w : words)
    if (n.find(w) != std::string::npos) return true;
  return false;
}

bool IsUi(const engine::Object& o) { return o.GetComponentInParent<engine::Canvas>() != nullptr; }

}  // namespace

Mat4 CameraMatrix(const engine::Camera& camera, float aspect) {
  const engine::Object& o = *camera.object();
  Quat r = o.rotation();
  Vec3 right = r * Vec3::Right(), up = r * Vec3::Up(), fwd = r * Vec3::Forward(), pos = o.position();
  float hh = std::max(camera.orthographicSize, 1e-4f), hw = hh * aspect;
  float n = camera.nearClip, f = camera.farClip;
  Mat4 m{};
  // Rows: x, y, depth; written column-major.
  auto set = [&](int row, Vec3 axis, float scale, float offset) {
    m[0 * 4 + row] = axis.x * scale;
    m[1 * 4 + row] = axis.y * scale;
    m[2 * 4 + row] = axis.z * scale;
    m[3 * 4 + row] = -engine::Dot(axis, pos) * scale + offset;
  };
  set(0, right, 1 / hw, 0);
  set(1, up, 1 / hh, 0);
  set(2, fwd, 2 / (f - n), -2 * n / (f - n) - 1);
  m[15] = 1;
  return m;
}

void WorldRenderer::Draw(engine::World& world, Batch& batch, int width, int height) {
  stats_ = {};
  engine::Camera* camera = world.mainCamera();
  if (!camera || !camera->object()) return;
  float aspect = height > 0 ? static_cast<float>(width) / height : 1;
  Mat4 m = CameraMatrix(*camera, aspect);
  std::vector<Vertex> overlay;
  Quat cr = camera->object()->rotation();
  Painter p{batch, overlay, atlas_.white(), cr * Vec3::Right(), cr * Vec3::Up(), cr * Vec3::Forward()};
  batch.Begin(m, atlas_.texture(), true, true);

  // Ground: the part of the plane y = 0 the view sees, with a margin.
  {
    std::vector<Vec3> corners;
    for (engine::Vec2 s : {engine::Vec2{0, 0}, engine::Vec2{static_cast<float>(width), 0},
                           engine::Vec2{static_cast<float>(width), static_cast<float>(height)}, engine::Vec2{0, static_cast<float>(height)}})
      if (auto g = camera->ScreenPointToGround(s)) corners.push_back(*g);
    if (corners.size() == 4) {
      Vec3 c = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
      for (Vec3& v : corners) v = c + (v - c) * 1.3f;
      p.Quad(corners[0], corners[1], corners[2], corners[3], Hex(0x8CCB5E));
    }
  }

  std::vector<engine::Component*> all = world.Components();
  // Where trees must not grow: along the roads and round the buildings.
  std::vector<std::pair<Vec3, Vec3>> roadSegments;
  float roadHalf = 1;
  std::vector<std::pair<Vec3, float>> lots;
  // Roads: every connection of every graph once, as asphalt with a dashed centre line.
  for (engine::Component* c : all) {
    auto* graph = dynamic_cast<game::Graph*>(c);
    if (!graph || !graph->object()->activeInHierarchy()) continue;
    std::set<std::pair<const game::Node*, const game::Node*>> done;
    std::vector<std::pair<Vec3, Vec3>> segments;
    for (game::Node* n : graph->m_Nodes) {
      if (!n) continue;
      for (game::Node* m2 : n->m_Connections) {
        if (!m2) continue;
        auto key = n < m2 ? std::pair<const game::Node*, const game::Node*>{n, m2} : std::pair<const game::Node*, const game::Node*>{m2, n};
        if (!done.insert(key).second) continue;
        segments.push_back({n->object()->position(), m2->object()->position()});
      }
    }
    if (segments.empty()) continue;
    std::vector<float> lengths;
    for (auto& [a, b] : segments) lengths.push_back(engine::Distance(a, b));
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    float half = engine::Clamp(lengths[lengths.size() / 2] * 0.16f, 0.6f, 1.6f);
    for (game::Node* n : graph->m_Nodes)
      if (n) p.Disc(n->object()->position(), half, 0.02f, Hex(0x5B6068), 20);
    for (auto& [a, b] : segments) {
      p.Strip(a, b, half, 0.021f, Hex(0x5B6068));
      ++stats_.roads;
      roadSegments.push_back({a, b});
    }
    roadHalf = std::max(roadHalf, half);
    for (auto& [a, b] : segments) {
      float len = engine::Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z});
      Vec3 d = engine::Normalized(Vec3{b.x - a.x, 0, b.z - a.z});
      for (float s = half; s + 0.6f < len - half; s += 1.4f) p.Strip(a + d * s, a + d * (s + 0.6f), 0.06f, 0.03f, Hex(0xF4F1DE));
    }
  }

  for (engine::Component* c : all) {
    // What is on screen follows the objects, not whether their code runs.
    if (!c->object()->activeInHierarchy() || c->object()->isDying() || c->isDying()) continue;
    engine::Object& o = *c->object();
    if (auto* b = dynamic_cast<game::BuildingManager*>(c)) {
      DrawBuilding(p, world, *b, stats_, sprites_);
      lots.push_back({o.position(), 3.2f * std::max(std::fabs(o.lossyScale().x), std::fabs(o.lossyScale().z))});
    } else if (auto* car = dynamic_cast<game::FireCarManager*>(c)) {
      bool gold = car->isGoldTruck || (car->goldTruckSkin && car->goldTruckSkin->activeInHierarchy());
      Color body = Hex(kSkinColours[0]);
      const engine::Object* skin = nullptr;
      for (size_t i = 0; i < car->listSkin.size(); ++i)
        if (car->listSkin[i] && car->listSkin[i]->activeInHierarchy()) body = Hex(kSkinColours[i % 6]), skin = car->listSkin[i];
      if (gold) {
        body = Mix(Hex(0xFFC400), Hex(0xFFF176), 0.5f + 0.5f * std::sin(Time(world) * 3));
        if (car->goldTruckSkin) skin = car->goldTruckSkin;
      }
      DrawTruck(p, world, o, skin, body, car->stateCar != game::kTruckIdle, stats_);
    } else if (auto* man = dynamic_cast<game::FireManManager*>(c)) {
      ++stats_.firemen;
      engine::Animator* ani = man->myAni ? man->myAni : o.GetComponent<engine::Animator>();
      std::string clip = ani ? ani->CurrentClip() : man->nowAniName;
      float t = Time(world) + (o.lossyScale().x + static_cast<float>(c->creationIndex() % 7));
      float bob = 0, stride = 0;
      if (clip == "Run") {
        bob = std::fabs(std::sin(t * 12)) * 0.08f;
        stride = std::sin(t * 12);
      } else if (clip == "JumpB") {
        bob = std::fabs(std::sin(t * 6)) * 0.5f;
      }
      Color hat = man->isGoldTruck ? Hex(0xFFD600) : Hex(0xD32F2F);
      DrawPerson(p, o, Hex(0xFFB300), hat, bob, stride, 1.8f);
      if (clip == "IdleWater") {
        // Water arcs from the nozzle towards the building.
        Vec3 from = (man->waterGun ? man->waterGun->position() : o.position() + Vec3{0, 0.9f, 0}) + o.forward() * 0.3f;
        // Aimed at the burning model's middle, else a little above the building's point.
        Vec3 to = from + o.forward() * 3;
        if (game::BuildingManager* target = man->buildBurnt) {
          engine::Object* model = target->buildBurnt;
          to = model && model->activeInHierarchy() ? model->position() : target->object()->position() + Vec3{0, 2.2f, 0};
          // The jet lands on the wall that faces the fireman, not inside the box.
          Vec3 half = (model && model->activeInHierarchy() ? model->lossyScale() : Vec3{3.2f, 3, 3.2f}) * 0.5f;
          Vec3 towards = engine::Normalized(Vec3{from.x - to.x, 0, from.z - to.z});
          to = to + towards * (std::min(std::fabs(half.x), std::fabs(half.z)) * 1.05f) + Vec3{0, std::fabs(half.y) * 0.6f, 0};
        }
        const float arc = 0.25f * engine::Distance(from, to);
        const Sprite* drop = sprites_.Find("_drop");
        const int drops = 16;
        for (int i = 0; i < drops; ++i) {
          float s = std::fmod(Time(world) * 1.6f + static_cast<float>(i) / drops, 1.0f);
          Vec3 q = from + (to - from) * s + Vec3{0, std::sin(s * engine::kPi) * arc, 0};
          float size = 0.45f + 0.25f * s;
          p.Billboard(drop, q, size, size, {1, 1, 1, 0.95f}, false);
        }
        ++stats_.effects;
      }
    } else if (c->TypeName() == "PeopleManager") {
      // The walker is the figure object it moves about (its own object stays put).
      engine::Object* figure = ReadObject(*c, "myCharater");
      if (!figure) figure = &o;
      if (!figure->activeInHierarchy()) continue;
      ++stats_.pedestrians;
      uint32_t h = Hash(c->creationIndex());
      const uint32_t shirts[] = {0x42A5F5, 0xEC407A, 0x66BB6A, 0xAB47BC, 0x26C6DA, 0xFFA726, 0x8D6E63};
      engine::Animator* ani = dynamic_cast<engine::Animator*>(ReadComponent(*c, "myAnimator"));
      if (!ani) ani = figure->GetComponent<engine::Animator>();
      std::string clip = ani ? ani->CurrentClip() : "";
      float t = Time(world) + (h % 100) * 0.1f;
      bool cheer = clip.find("heer") != std::string::npos || clip.find("ump") != std::string::npos || clip.find("appy") != std::string::npos;
      bool walking = clip.find("alk") != std::string::npos || clip.find("un") != std::string::npos || clip.find("og") != std::string::npos;
      DrawPerson(p, *figure, Hex(shirts[h % 7]), Hex(0x5D4037), cheer ? std::fabs(std::sin(t * 7)) * 0.3f : 0,
                 walking ? std::sin(t * 9) : 0, 1.6f);
    } else if (c->TypeName() == "BankTruckManager") {
      DrawTruck(p, world, o, o.Find("Body"), Hex(0x2E7D32), false, stats_);
      p.Billboard(sprites_.Find("_coin"), o.position() + Vec3{0, 1.6f + 0.15f * std::sin(Time(world) * 3), 0}, 0.9f, 0.9f, {1, 1, 1, 1});
    }
  }

  // Trees on the open grass, on a fixed grid so they stay put as the camera moves.
  if (!roadSegments.empty()) {
    std::vector<Vec3> ground;
    for (engine::Vec2 sp : {engine::Vec2{0, 0}, engine::Vec2{static_cast<float>(width), 0},
                            engine::Vec2{static_cast<float>(width), static_cast<float>(height)}, engine::Vec2{0, static_cast<float>(height)}})
      if (auto g = camera->ScreenPointToGround(sp)) ground.push_back(*g);
    if (ground.size() == 4) {
      float x0 = kInfinityF, x1 = -kInfinityF, z0 = kInfinityF, z1 = -kInfinityF;
      for (const Vec3& g : ground) x0 = std::min(x0, g.x), x1 = std::max(x1, g.x), z0 = std::min(z0, g.z), z1 = std::max(z1, g.z);
      const float cell = 3.5f;
      const Sprite* tree = sprites_.Find("_tree");
      const Sprite* shadow = sprites_.Find("_shadow");
      int planted = 0;
      for (float gz = std::floor(z1 / cell) * cell; gz >= z0 - cell && planted < 400; gz -= cell)
        for (float gx = std::floor(x0 / cell) * cell; gx <= x1 + cell && planted < 400; gx += cell) {
          uint32_t h = Hash(static_cast<uint64_t>(static_cast<int64_t>(gx / cell) * 73856093) ^ static_cast<uint64_t>(static_cast<int64_t>(gz / cell) * 19349663));
          if (h % 3 != 0) continue;
          Vec3 at{gx + (h >> 8) % 100 / 100.0f * cell * 0.6f, 0, gz + (h >> 16) % 100 / 100.0f * cell * 0.6f};
          bool clear = true;
          for (auto& [a, b] : roadSegments) {
            Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{at.x - a.x, 0, at.z - a.z};
            float len = engine::Dot(ab, ab);
            float t = len > 0 ? engine::Clamp(engine::Dot(ap, ab) / len, 0.0f, 1.0f) : 0;
            if (engine::Distance(Vec3{a.x + ab.x * t, 0, a.z + ab.z * t}, Vec3{at.x, 0, at.z}) < roadHalf + 1.2f) {
              clear = false;
              break;
            }
          }
          for (auto& [c2, r] : lots)
            if (clear && engine::Distance(Vec3{c2.x, 0, c2.z}, at) < r + 1.0f) clear = false;
          if (!clear) continue;
          float s = 1.5f + (h >> 24) % 100 / 100.0f * 0.8f;
          p.Disc(at + Vec3{0.2f, 0, 0.15f}, 0.42f * s, 0.01f, Hex(0x74B04E), 10);
          p.Billboard(tree, at, 1.25f * s, 1.6f * s, {1, 1, 1, 1});
          ++planted;
        }
      (void)shadow;
    }
  }

  // Effects placed in the world by name (earn money, confetti, vanish), when outside the UI.
  std::function<void(engine::Object*)> visit = [&](engine::Object* o) {
    if (!o->activeSelf() || IsUi(*o)) return;
    if (NameHas(*o, {"confetti"})) {
      ++stats_.effects;
      const Sprite* star = sprites_.Find("_star");
      const uint32_t colours[] = {0xFF5252, 0xFFD740, 0x69F0AE, 0x40C4FF, 0xE040FB};
      for (int i = 0; i < 28; ++i) {
        uint32_t h = Hash(reinterpret_cast<uintptr_t>(o) + i);
        float tt = std::fmod(Time(world) * 0.7f + (h % 100) / 100.0f, 1.0f);
        Vec3 q = o->position() + Vec3{((h >> 8) % 100 / 50.0f - 1) * 2.2f, 4.5f - tt * 4.0f, ((h >> 16) % 100 / 50.0f - 1) * 2.2f};
        p.Billboard(star, q, 0.35f, 0.35f, Hex(colours[h % 5]), false, tt * 12);
      }
    } else if (NameHas(*o, {"earn", "money", "cash", "coin"}) && o->ChildCount() == 0 && o->ComponentCount() == 0) {
      ++stats_.effects;
      float tt = std::fmod(Time(world), 1.0f);
      p.Billboard(sprites_.Find("_coin"), o->position() + Vec3{0, tt * 1.5f, 0}, 0.9f, 0.9f, {1, 1, 1, 1 - tt});
    } else if (NameHas(*o, {"vanish", "smoke", "poof", "destroy"}) && !o->GetComponent<engine::Text>() && !o->GetComponent<engine::Image>()) {
      ++stats_.effects;
      const Sprite* smoke = sprites_.Find("_smoke");
      for (int i = 0; i < 5; ++i)
        p.Billboard(smoke, o->position() + Vec3{std::cos(i * 1.3f) * 0.5f, 0.3f + i * 0.15f, std::sin(i * 1.3f) * 0.5f}, 1.1f, 1.1f,
                    {1, 1, 1, 0.8f});
      return;  // its parts (a cloud) are the same puff
    }
    for (int i = 0; i < o->ChildCount(); ++i) visit(o->Child(i));
  };
  for (int i = 0; i < world.TopLevelCount(); ++i) {
    engine::Object* top = world.TopLevel(i);
    if (top->name() != "Templates") visit(top);
  }

  batch.End();
  // See-through billboards: depth-tested against the scene but not written, drawn in order.
  batch.Begin(m, atlas_.texture(), true, false);
  // Billboards far to near, so nearer flames, trees and drops cover farther ones.
  std::vector<std::pair<float, size_t>> order;
  for (size_t i = 0; i + 5 < overlay.size(); i += 6) {
    const Vertex& v = overlay[i];
    order.push_back({engine::Dot(Vec3{v.x, v.y, v.z}, p.camForward), i});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, i] : order) {
    batch.Triangle(overlay[i], overlay[i + 1], overlay[i + 2]);
    batch.Triangle(overlay[i + 3], overlay[i + 4], overlay[i + 5]);
  }
  batch.End();
}

}  // namespace app::render
