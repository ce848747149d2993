#pragma once
// Draws the scene through the engine's camera from the engine's render models alone
// (render_model.h): the ground in its city's colour, the road networks, every generated mesh
// at its copy's transform, the jointed figures posed from their clips, billboards and the
// particles of every emitter. It knows no game type. Opaque geometry goes in one batch with
// depth; blob shadows and see-through billboards (flames, water, smoke, confetti) in a second
// one over it, far to near.
#include "app/render/batch.h"
#include "app/render/meshes.h"
#include "app/render/sprites.h"

namespace engine {
class World;
class Object;
class Camera;
}  // namespace engine

namespace app::render {

struct WorldStats {
  int buildings = 0, trucks = 0, firemen = 0, pedestrians = 0, roads = 0, effects = 0;
};

class WorldRenderer {
 public:
  WorldRenderer(Atlas& atlas, SpriteSet& sprites, MeshLibrary& meshes) : atlas_(atlas), sprites_(sprites), meshes_(meshes) {}
  void Draw(engine::World& world, Batch& batch, int width, int height);
  const WorldStats& stats() const { return stats_; }

 private:
  Atlas& atlas_;
  SpriteSet& sprites_;
  MeshLibrary& meshes_;
  WorldStats stats_;
};

// The camera's view-projection for a `width` × `height` target (column-major), matching
// the engine camera's world-to-viewport mapping; depth runs near to far.
Mat4 CameraMatrix(const engine::Camera& camera, float aspect);

}  // namespace app::render
