#include "app/render/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/render_model.h"
#include "engine/world.h"

namespace app::render {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

constexpr Vec3 kLight{0.45f, 0.8f, -0.35f};  // towards the sun

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

struct Painter {
  Batch& opaque;
  std::vector<Vertex>& overlay;  // see-through, drawn after the opaque pass
  std::vector<Vertex>& shadows;  // blobs on the ground, drawn before the overlay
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

float Time(const engine::World& w) { return static_cast<float>(w.time().time); }

float Shading(Vec3 n) {
  static const Vec3 L = engine::Normalized(kLight);
  return 0.62f + 0.38f * std::max(0.0f, engine::Dot(n, L));
}

// A generated mesh at its copy's transform: the one built mesh, moved, turned and lit. The
// rotation is taken to a matrix once and each triangle is shaded once (its face is flat).
void DrawMesh(Painter& p, const BuiltMesh& mesh, Vec3 origin, const Quat& rot) {
  const Vec3 ax = rot * Vec3::Right(), ay = rot * Vec3::Up(), az = rot * Vec3::Forward();
  auto turn = [&](Vec3 v) { return ax * v.x + ay * v.y + az * v.z; };
  const float u = p.white.u0, v = p.white.v0;
  const size_t n = mesh.vertices.size();
  for (size_t i = 0; i + 2 < n; i += 3) {
    const MeshVertex& first = mesh.vertices[i];
    const float lit = Shading(turn(first.n));
    const Rgba8 colour = ToRgba8(first.glows ? first.c : Shade(first.c, first.textured ? 0.9f + 0.1f * lit : lit));
    Vertex out[3];
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& m = mesh.vertices[i + k];
      const Vec3 w = origin + turn(m.p);
      out[k] = {w.x, w.y, w.z, m.textured ? m.u : u, m.textured ? m.v : v, colour, 0};
    }
    p.opaque.Triangle(out[0], out[1], out[2]);
  }
}

// A soft dark blob on the ground under something that moves.
void BlobShadow(Painter& p, const Sprite* blob, Vec3 at, float width, float length, const Quat& rot) {
  AtlasRegion r = blob ? blob->region : p.white;
  Vec3 x = rot * Vec3{width * 0.5f, 0, 0}, z = rot * Vec3{0, 0, length * 0.5f};
  x.y = z.y = 0;
  Vec3 c{at.x, 0.04f, at.z};
  Color col{1, 1, 1, blob ? 1.0f : 0.25f};
  if (!blob) col = {0, 0, 0, 0.25f};
  Vertex a = p.V(c - x - z, col, r.u0, r.v1), b = p.V(c + x - z, col, r.u1, r.v1);
  Vertex cc = p.V(c + x + z, col, r.u1, r.v0), d = p.V(c - x + z, col, r.u0, r.v0);
  p.shadows.insert(p.shadows.end(), {a, b, cc, a, cc, d});
}

// One limb or body part: a box from `a` to `b`, `hw` wide along `right`, `hd` deep.
void Segment(Painter& p, Vec3 a, Vec3 b, float hw, float hd, Vec3 right, Color col) {
  Vec3 up = b - a;
  float len = engine::Length(up);
  if (len < 1e-5f) return;
  up = up / len;
  Vec3 fwd = engine::Normalized(engine::Cross(right, up));
  Vec3 r = engine::Normalized(engine::Cross(up, fwd)) * hw;
  Vec3 f = fwd * hd;
  auto face = [&](Vec3 o, Vec3 s, Vec3 t, Vec3 n) { p.Quad(o - s - t, o + s - t, o + s + t, o - s + t, Shade(col, Shading(n))); };
  Vec3 mid = (a + b) * 0.5f, half = up * (len * 0.5f);
  face(mid + f, r, half, fwd);
  face(mid - f, r * -1.0f, half, fwd * -1.0f);
  face(mid + r, f * -1.0f, half, engine::Normalized(r));
  face(mid - r, f, half, engine::Normalized(r) * -1.0f);
  face(b, r, f, up);
  face(a, r, f * -1.0f, up * -1.0f);
}

// A jointed figure posed from its clip: legs with knees, arms with elbows, body, head, hat.
void DrawFigure(Painter& p, const engine::Figure& fig, float t, const Sprite* blob) {
  const engine::Object& o = *fig.object();
  const float h = fig.height * std::fabs(o.lossyScale().y);
  const engine::FigurePose pose = fig.Pose(t, static_cast<float>(fig.creationIndex() % 13) * 0.37f);
  Quat rot = o.rotation() * Quat::AngleAxis(pose.lean * engine::kRadToDeg, Vec3::Right());
  const Vec3 up = rot * Vec3::Up(), fwd = rot * Vec3::Forward(), right = rot * Vec3::Right();
  const Vec3 base = o.position() + Vec3{0, pose.bob, 0};
  const bool fireman = fig.look == "fireman";
  // A limb swung by `a` (forwards positive) from straight down, then bent by `bend`.
  auto limb = [&](Vec3 from, float a, float len1, float bend, float len2, float hw, Color c1, Color c2, bool kneeBack) {
    Vec3 d1 = up * -std::cos(a) + fwd * std::sin(a);
    Vec3 mid = from + d1 * len1;
    float a2 = kneeBack ? a - bend : a + bend;
    Vec3 d2 = up * -std::cos(a2) + fwd * std::sin(a2);
    Segment(p, from, mid, hw, hw, right, c1);
    Segment(p, mid, mid + d2 * len2, hw * 0.9f, hw * 0.9f, right, c2);
    return mid + d2 * len2;
  };
  const Color boots = fireman ? Color{0.12f, 0.12f, 0.12f, 1} : Color{0.3f, 0.22f, 0.18f, 1};
  const float hipY = 0.47f * h, hipX = 0.075f * h;
  limb(base + up * hipY + right * hipX, pose.hipRight, 0.24f * h, pose.kneeRight, 0.22f * h, 0.055f * h, fig.trousers, boots, true);
  limb(base + up * hipY - right * hipX, pose.hipLeft, 0.24f * h, pose.kneeLeft, 0.22f * h, 0.055f * h, fig.trousers, boots, true);
  // Body and, for a fireman, his air tank and the coat's bright bands.
  Segment(p, base + up * (hipY - 0.02f * h), base + up * (0.8f * h), 0.16f * h, 0.1f * h, right, fig.shirt);
  if (fireman) {
    Segment(p, base + up * (0.55f * h) - fwd * (0.12f * h), base + up * (0.76f * h) - fwd * (0.12f * h), 0.07f * h, 0.04f * h, right,
            {0.75f, 0.77f, 0.8f, 1});
    Segment(p, base + up * (0.56f * h) + fwd * 0.002f, base + up * (0.59f * h), 0.165f * h, 0.103f * h, right, {0.92f, 0.95f, 0.6f, 1});
  }
  const float shoulderY = 0.76f * h, shoulderX = 0.2f * h;
  const Vec3 handR = limb(base + up * shoulderY + right * shoulderX, pose.shoulderRight, 0.16f * h, pose.elbowRight, 0.15f * h,
                          0.045f * h, fig.shirt, fig.skin, false);
  const Vec3 handL = limb(base + up * shoulderY - right * shoulderX, pose.shoulderLeft, 0.16f * h, pose.elbowLeft, 0.15f * h,
                          0.045f * h, fig.shirt, fig.skin, false);
  // Head and hat (a helmet with a brim for a fireman, hair for a walker).
  const Vec3 neck = base + up * (0.8f * h);
  Segment(p, neck, neck + up * (0.15f * h), 0.075f * h, 0.075f * h, right, fig.skin);
  if (fireman) {
    Segment(p, neck + up * (0.13f * h), neck + up * (0.15f * h), 0.12f * h, 0.12f * h, right, fig.hat);
    Segment(p, neck + up * (0.14f * h), neck + up * (0.21f * h), 0.085f * h, 0.085f * h, right, fig.hat);
  } else {
    Segment(p, neck + up * (0.12f * h) - fwd * (0.01f * h), neck + up * (0.18f * h), 0.08f * h, 0.08f * h, right, fig.hat);
  }
  if (fireman && fig.CurrentMotion() == engine::Motion::spray) {
    // The hose's nozzle held out in both hands.
    Vec3 hands = (handR + handL) * 0.5f;
    Segment(p, hands, hands + fwd * (0.22f * h), 0.03f * h, 0.03f * h, right, {0.3f, 0.3f, 0.32f, 1});
  }
  if (fig.shadow) BlobShadow(p, blob, o.position(), 0.55f * h, 0.45f * h, o.rotation());
}

const char* ParticleSprite(engine::ParticleKind kind) {
  switch (kind) {
    case engine::ParticleKind::fire: return "_flame";
    case engine::ParticleKind::smoke:
    case engine::ParticleKind::poof: return "_smoke";
    case engine::ParticleKind::water: return "_drop";
    case engine::ParticleKind::confetti:
    case engine::ParticleKind::sparks: return "_star";
  }
  return "_disc";
}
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
  // Lists kept from frame to frame: a drawn frame allocates nothing once they have grown.
  thread_local std::vector<Vertex> overlay, shadows;
  overlay.clear();
  shadows.clear();
  Quat cr = camera->object()->rotation();
  Painter p{batch, overlay, shadows, atlas_.white(), cr * Vec3::Right(), cr * Vec3::Up(), cr * Vec3::Forward()};
  const float t = Time(world);

  // The models on screen follow their objects, not whether their code runs: the world keeps
  // the enabled ones of each kind (World::Enabled), so nothing here scans the scene.
  const auto meshes = world.Enabled<engine::MeshModel>();
  const auto figures = world.Enabled<engine::Figure>();
  const auto billboards = world.Enabled<engine::Billboard>();
  const auto emitters = world.Enabled<engine::ParticleEmitter>();
  const auto roads = world.Enabled<engine::RoadNetwork>();

  batch.Begin(m, atlas_.texture(), true, true);
  // Ground: the part of the plane y = 0 the view sees, with a margin, in the colour of the
  // city's "ground" model.
  Color grass = Hex(0x8CCB5E);
  for (const engine::MeshModel* mm : meshes)
    if (mm->mesh == "ground") {
      Color g = meshes_.SlotColor("ground", "grass", mm->material);
      grass = {g.r * mm->tint.r, g.g * mm->tint.g, g.b * mm->tint.b, 1};
    }
  thread_local std::vector<Vec3> view;
  view.clear();
  for (engine::Vec2 s : {engine::Vec2{0, 0}, engine::Vec2{static_cast<float>(width), 0},
                         engine::Vec2{static_cast<float>(width), static_cast<float>(height)}, engine::Vec2{0, static_cast<float>(height)}})
    if (auto g = camera->ScreenPointToGround(s)) view.push_back(*g);
  if (view.size() == 4) {
    Vec3 c = (view[0] + view[1] + view[2] + view[3]) * 0.25f;
    Vec3 big[4];
    for (int i = 0; i < 4; ++i) big[i] = c + (view[i] - c) * 1.3f;
    p.Quad(big[0], big[1], big[2], big[3], grass);
  }

  // Roads: pavement under asphalt, a disc at every junction, a dashed centre line.
  for (const engine::RoadNetwork* net : roads) {
    const float half = net->width * 0.5f;
    for (const Vec3& j : net->junctions) p.Disc(j, half + 0.35f, 0.012f, Hex(0xC9C4B5), 20);
    for (const auto& s : net->segments) p.Strip(s.from, s.to, half + 0.35f, 0.013f, Hex(0xC9C4B5));
    for (const Vec3& j : net->junctions) p.Disc(j, half, 0.02f, Hex(0x5B6068), 20);
    for (const auto& s : net->segments) {
      p.Strip(s.from, s.to, half, 0.021f, Hex(0x5B6068));
      ++stats_.roads;
    }
    for (const auto& s : net->segments) {
      Vec3 a = s.from, b = s.to;
      float len = engine::Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z});
      Vec3 d = engine::Normalized(Vec3{b.x - a.x, 0, b.z - a.z});
      for (float x = half; x + 0.6f < len - half; x += 1.4f) p.Strip(a + d * x, a + d * (x + 0.6f), 0.06f, 0.03f, Hex(0xF4F1DE));
    }
  }

  // Meshes: each copy's built mesh at its transform; one batch holds them all.
  const bool blink = std::fmod(t * 4, 1.0f) < 0.5f;
  const Sprite* blob = sprites_.Find("_shadow");
  for (const engine::MeshModel* mm : meshes) {
    if (mm->mesh.empty() || mm->mesh == "ground") continue;
    const engine::Object& o = *mm->object();
    Vec3 ls = o.lossyScale();
    ls = {std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
    thread_local MeshLook look;  // kept: its texts reuse their room
    look.mesh = mm->mesh;
    look.material = mm->material;
    look.sign = mm->sign;
    look.size = engine::Scale(mm->size, ls);
    look.tint = mm->tint;
    look.lightsOn = mm->lightsOn;
    look.blink = mm->lightsOn && blink;
    look.variant = mm->variant;
    const Quat rot = o.rotation();
    const Vec3 origin = o.position() + rot * engine::Scale(mm->offset, ls);
    // Off screen: not built, not drawn (the scenery runs well past the view).
    const float reach = 0.75f * std::max(look.size.x, look.size.z) + 1.5f;
    if (!camera->IsVisible(engine::Bounds{origin + Vec3{0, look.size.y * 0.5f, 0}, Vec3{reach, look.size.y * 0.5f + 1.5f, reach}}))
      continue;
    const BuiltMesh& built = meshes_.Get(look, &sprites_);
    DrawMesh(p, built, origin, rot);
    if (mm->shadow) BlobShadow(p, blob, origin, look.size.x * 1.35f, look.size.z * 1.2f, rot);
    if (mm->mesh.rfind("building/", 0) == 0 || mm->mesh == "building") ++stats_.buildings;
    else if (mm->mesh == "truck") ++stats_.trucks;
  }

  for (const engine::Figure* f : figures) {
    DrawFigure(p, *f, t, blob);
    if (f->look == "fireman") ++stats_.firemen;
    else ++stats_.pedestrians;
  }

  for (const engine::Billboard* b : billboards) {
    Vec3 at = b->object()->position() + Vec3{0, b->bobHeight * std::sin(t * 3), 0};
    p.Billboard(sprites_.Find(b->sprite), at, b->size.x, b->size.y, b->tint);
  }

  thread_local std::vector<engine::Particle> particles;
  for (const engine::ParticleEmitter* e : emitters) {
    particles.clear();
    engine::SampleParticles(*e, world.time().time, particles);
    if (particles.empty()) continue;
    ++stats_.effects;
    const Sprite* sprite = sprites_.Find(ParticleSprite(e->kind));
    const bool tall = e->kind == engine::ParticleKind::fire;
    for (const engine::Particle& q : particles)
      p.Billboard(sprite, q.position, q.size * (tall ? 0.75f : 1.0f), q.size, q.color, tall, q.spin);
  }
  batch.End();

  // Shadows, then see-through billboards: depth-tested against the scene but not written.
  batch.Begin(m, atlas_.texture(), true, false);
  for (size_t i = 0; i + 5 < shadows.size(); i += 6) {
    batch.Triangle(shadows[i], shadows[i + 1], shadows[i + 2]);
    batch.Triangle(shadows[i + 3], shadows[i + 4], shadows[i + 5]);
  }
  // Billboards far to near, so nearer flames and drops cover farther ones.
  thread_local std::vector<std::pair<float, size_t>> order;
  order.clear();
  for (size_t i = 0; i + 5 < overlay.size(); i += 6) {
    const Vertex& v = overlay[i];
    order.push_back({engine::Dot(Vec3{v.x, v.y, v.z}, p.camForward), i});
  }
  // Far to near, ties in drawing order: a full sort on (depth, index) orders like a stable
  // sort without its temporary buffer.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  for (const auto& [depth, i] : order) {
    batch.Triangle(overlay[i], overlay[i + 1], overlay[i + 2]);
    batch.Triangle(overlay[i + 3], overlay[i + 4], overlay[i + 5]);
  }
  batch.End();
}

}  // namespace app::render
