#pragma once
// The frame as the player sees it: the world through the engine camera, then the UI over
// it, drawn straight into the window when the picture fills it, else into an offscreen
// target shown scaled to the window (a copy that costs a frame's worth of pixels, and a
// shader of its own to make on a first launch in software GL). The game's render-
// resolution request shrinks the screen the game sees and the world pass, not the picture:
// the UI is laid out on the game's screen but drawn at the picture's own pixels, so text and
// pictures stay sharp on a dense phone screen. Every pass draws from one atlas texture, so the
// world costs two draw calls and the UI one per run of text, greyed or plain pictures.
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
  int drawCalls = 0;  // this frame's, including any blits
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
  enum class Output { offscreen, window };
  // Draws the world's current state as seen on the game's screen of `width` × `height`
  // pixels into a target of `frameWidth` × `frameHeight` (the same by default; the same
  // shape): the world at the screen's size scaled up, the UI at the target's own pixels.
  // `window`: into the window's framebuffer, which must be `frameWidth` × `frameHeight`.
  void Render(engine::World& world, int width, int height, int frameWidth = 0, int frameHeight = 0,
              Output output = Output::offscreen);
  // Whether the window's framebuffer can take a frame (it has a depth buffer).
  bool CanDrawIntoWindow() const { return windowHasDepth_; }
  // Shows the last offscreen target in the window's framebuffer, scaled to fill it.
  void Present(int windowWidth, int windowHeight);
  // The last picture's pixels, rows from the top: the offscreen target's, or the window's
  // back buffer when the last frame went there (read it before the swap).
  Bitmap ReadPixels();
  const FrameStats& stats() const { return stats_; }
  // Off: every draw takes the shader of all modes (to show the per-kind ones draw the same).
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
  Target frame_;         // the offscreen picture: world scaled up, UI at full pixels
  bool toWindow_ = false;  // the last frame was drawn into the window
  bool windowHasDepth_ = false;
  int pictureW_ = 0, pictureH_ = 0;  // the last picture's size
  Target worldTarget_;  // the world pass at the game's smaller screen, when it asks for one
  FrameStats stats_;
};

}  // namespace app::render
