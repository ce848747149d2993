#pragma once
// The frame as the player sees it: the world through the engine camera, then the UI over
// it, drawn into an offscreen target at the game's render resolution and shown scaled to the
// window. Every pass draws from one atlas texture, so a frame costs a handful of draw calls.
#include <filesystem>
#include <memory>

#include "app/render/atlas.h"
#include "app/render/batch.h"
#include "app/render/bitmap.h"
#include "app/render/font.h"
#include "app/render/sprites.h"
#include "app/render/ui_renderer.h"
#include "app/render/world_renderer.h"

namespace engine {
class World;
}

namespace app::render {

struct FrameStats {
  int drawCalls = 0;  // this frame's, including the final blit
  int triangles = 0;
  int uiElements = 0;
  WorldStats world;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  // Needs a current GL ES 3 context. `content` holds sprites.json.
  bool Init(const std::filesystem::path& content);
  // Draws the world's current state into the target of `width` × `height` pixels.
  void Render(engine::World& world, int width, int height);
  // Shows the last target in the window's framebuffer, scaled to fill it.
  void Present(int windowWidth, int windowHeight);
  // The last target's pixels, rows from the top.
  Bitmap ReadPixels();
  const FrameStats& stats() const { return stats_; }
  SpriteSet& sprites() { return sprites_; }
  MeshLibrary& meshes() { return meshes_; }

 private:
  void EnsureTarget(int width, int height);

  Atlas atlas_;
  Font font_, bold_;
  SpriteSet sprites_;
  MeshLibrary meshes_;
  Batch batch_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int targetW_ = 0, targetH_ = 0;
  FrameStats stats_;
};

}  // namespace app::render
