#include "app/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "app/render/gl.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"

namespace app::render {

Renderer::Renderer() : atlas_(2048) {}

// These calls delete GL objects, so the context must still be current here; Target has no
// destructor of its own.
Renderer::~Renderer() {
  frame_.Release();
  worldTarget_.Release();
  batch_.Release();
  atlas_.Release();
}

bool Renderer::Init(const std::filesystem::path& content) {
  if (!font_.Load(DefaultFontPath(false), atlas_)) {
    engine::Log::Error("cannot load the font " + DefaultFontPath(false).string() + " (install fonts-dejavu-core)");
    return false;
  }
  if (!bold_.Load(DefaultFontPath(true), atlas_)) bold_.Load(DefaultFontPath(false), atlas_);
  // The sprites, and the font's printable ASCII baked with them (else baked here), up front
  // so the first frames do not stall baking glyphs.
  sprites_.Load(content / "sprites.json", atlas_, &font_, &bold_);
  for (char32_t c = 32; c < 127; ++c) font_.GetGlyph(c);
  std::vector<std::string> meshProblems;
  meshes_.Load(content / "models.json", meshProblems);
  for (const std::string& problem : meshProblems) engine::Log::Warning(problem);
  if (!batch_.Init()) return false;
#ifndef __EMSCRIPTEN__
  // The world pass needs a depth buffer; a window given none gets the offscreen picture.
  // (The page draws offscreen and shows the picture with Present.)
  int depthBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  windowHasDepth_ = depthBits >= 16;
#endif
  world_ = std::make_unique<WorldRenderer>(atlas_, sprites_, meshes_);
  ui_ = std::make_unique<UiRenderer>(atlas_, font_, sprites_);
  return true;
}

// An offscreen colour + depth target, (re)sized on demand.
void Renderer::Target::Ensure(int w, int h) {
  // An unchanged size returns at once, so Render can call this every frame.
  if (fbo && w == width && h == height) return;
  if (!fbo) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  // A resize gives the same renderbuffer names new storage, so nothing has to be deleted.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) engine::Log::Error("render target incomplete");
  width = w;
  height = h;
}

void Renderer::Target::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colour) glDeleteRenderbuffers(1, &colour);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // Zeroed names make a second Release harmless and let Ensure create the target again.
  fbo = colour = depth = 0;
}

void Renderer::Render(engine::World& world, int width, int height, int frameWidth, int frameHeight, Output output) {
  if (width <= 0 || height <= 0) return;
  if (frameWidth <= 0 || frameHeight <= 0) frameWidth = width, frameHeight = height;
  toWindow_ = output == Output::window;
  if (!toWindow_) frame_.Ensure(frameWidth, frameHeight);
  const unsigned picture = toWindow_ ? 0 : frame_.fbo;
  pictureW_ = frameWidth;
  pictureH_ = frameHeight;
  bool scaled = frameWidth != width || frameHeight != height;
  if (scaled) worldTarget_.Ensure(width, height);
  batch_.ResetStats();
  atlas_.Upload();
  glBindFramebuffer(GL_FRAMEBUFFER, scaled ? worldTarget_.fbo : picture);
  glViewport(0, 0, width, height);
  engine::Color sky{0.55f, 0.75f, 0.45f, 1};
  if (engine::Camera* cam = world.mainCamera()) sky = cam->backgroundColor;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  world_->Draw(world, batch_, width, height);
  int scaleBlits = 0;
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, worldTarget_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture);
    glBlitFramebuffer(0, 0, width, height, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, picture);
    glViewport(0, 0, frameWidth, frameHeight);
    scaleBlits = 1;
  }
  // Glyphs met for the first time this frame were baked into the atlas while laying out;
  // the UI pass below uploads them before it draws.
  Mat4 ui = Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  // Lay the UI out first so new glyphs reach the texture before the draw. The UI tests
  // depth (against a cleared buffer: it always passes) without writing it, as the shadow
  // pass does: a software rasteriser makes one pipeline per depth state, and sharing one
  // saves making another on a first launch.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  batch_.Begin(ui, atlas_.texture(), true, false);
  ui_->Draw(world, batch_, width, height);
  atlas_.Upload();
  batch_.End();

  font_.EndFrame();
  stats_.drawCalls = batch_.drawCalls() + scaleBlits;
  stats_.triangles = batch_.triangles();
  stats_.uiElements = ui_->elementsDrawn();
  stats_.world = world_->stats();
}

void Renderer::Present(int windowWidth, int windowHeight) {
  if (!frame_.fbo || toWindow_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Keep the game's aspect: letterbox when the window's differs.
  float sx = static_cast<float>(windowWidth) / frame_.width, sy = static_cast<float>(windowHeight) / frame_.height;
  float s = std::min(sx, sy);
  int w = static_cast<int>(frame_.width * s), h = static_cast<int>(frame_.height * s);
  int x = (windowWidth - w) / 2, y = (windowHeight - h) / 2;
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++stats_.drawCalls;
}

Bitmap Renderer::ReadPixels() {
  const int w = toWindow_ ? pictureW_ : frame_.width, h = toWindow_ ? pictureH_ : frame_.height;
  Bitmap out(w, h);
  if (!toWindow_ && !frame_.fbo) return out;
  glBindFramebuffer(GL_FRAMEBUFFER, toWindow_ ? 0 : frame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> raw(out.pixels.size());
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows run from the bottom.
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::copy_n(&raw[(h - 1 - y) * row], row, out.at(0, y));
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

}  // namespace app::render
