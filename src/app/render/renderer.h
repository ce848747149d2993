#pragma once
// The frame as the player sees it: the world through the engine camera, then the UI over
// it, drawn into an offscreen target and shown scaled to the window. The game's render-
// resolution request shrinks the screen the game sees and the world pass, not the picture:
// the UI is laid out on the game's screen but drawn at the picture's own pixels, so text and
// pictures stay sharp on a dense phone screen. Every pass draws from one atlas texture, so a
// frame costs a handful of draw calls.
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
  // Draws the world's current state as seen on the game's screen of `width` × `height`
  // pixels into a target of `frameWidth` × `frameHeight` (the same by default; the same
  // shape): the world at the screen's size scaled up, the UI at the target's own pixels.
  void Render(engine::World& world, int width, int height, int frameWidth = 0, int frameHeight = 0);
  // Shows the last target in the window's framebuffer, scaled to fill it.
  void Present(int windowWidth, int windowHeight);
  // The last target's pixels, rows from the top.
  Bitmap ReadPixels();
  const FrameStats& stats() const { return stats_; }
  // Off: every draw takes the shader of all modes (to show the plain one draws the same).
  void SetPlainShader(bool on) { batch_.SetPlainShader(on); }
  SpriteSet& sprites() { return sprites_; }
  MeshLibrary& meshes() { return meshes_; }

 private:
  struct Target {
    unsigned fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    void Ensure(int w, int h);
    void Release();
  };

  Atlas atlas_;
  Font font_, bold_;
  SpriteSet sprites_;
  MeshLibrary meshes_;
  Batch batch_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  Target frame_;         // the picture: world scaled up, UI at full pixels
  Target worldTarget_;  // the world pass at the game's smaller screen, when it asks for one
  FrameStats stats_;
};

}  // namespace app::render
