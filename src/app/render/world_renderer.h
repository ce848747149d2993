#pragma once
// Draws the scene through the engine's camera: the ground, the roads of every road graph,
// the buildings as shaded boxes whose look follows their state, the trucks, firemen,
// pedestrians and bank truck, and the effects. Opaque geometry goes in one batch with depth,
// see-through billboards (flames, water, smoke, confetti) in a second one over it.
#include "app/render/batch.h"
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
  WorldRenderer(Atlas& atlas, SpriteSet& sprites) : atlas_(atlas), sprites_(sprites) {}
  void Draw(engine::World& world, Batch& batch, int width, int height);
  const WorldStats& stats() const { return stats_; }

 private:
  Atlas& atlas_;
  SpriteSet& sprites_;
  WorldStats stats_;
};

// The camera's view-projection for a `width` × `height` target (column-major), matching
// the engine camera's world-to-viewport mapping; depth runs near to far.
Mat4 CameraMatrix(const engine::Camera& camera, float aspect);

}  // namespace app::render
