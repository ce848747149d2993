#include "app/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "app/render/gl.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"

namespace app::render {

Renderer::Renderer() : atlas_(2048) {}

Renderer::~Renderer() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (worldFbo_) glDeleteFramebuffers(1, &worldFbo_);
  if (worldColour_) glDeleteRenderbuffers(1, &worldColour_);
  if (worldDepth_) glDeleteRenderbuffers(1, &worldDepth_);
  batch_.Release();
  atlas_.Release();
}

bool Renderer::Init(const std::filesystem::path& content) {
  if (!font_.Load(DefaultFontPath(false), atlas_)) {
    engine::Log::Error("cannot load the font " + DefaultFontPath(false).string() + " (install fonts-dejavu-core)");
    return false;
  }
  if (!bold_.Load(DefaultFontPath(true), atlas_)) bold_.Load(DefaultFontPath(false), atlas_);
  // Printable ASCII up front, so the first frames do not stall baking glyphs.
  for (char32_t c = 32; c < 127; ++c) font_.GetGlyph(c);
  sprites_.Load(content / "sprites.json", atlas_, &font_, &bold_);
  std::vector<std::string> meshProblems;
  meshes_.Load(content / "models.json", meshProblems);
  for (const std::string& problem : meshProblems) engine::Log::Warning(problem);
  if (!batch_.Init()) return false;
  world_ = std::make_unique<WorldRenderer>(atlas_, sprites_, meshes_);
  ui_ = std::make_unique<UiRenderer>(atlas_, font_, sprites_);
  return true;
}

void Renderer::EnsureTarget(int width, int height) {
  if (fbo_ && width == targetW_ && height == targetH_) return;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) engine::Log::Error("render target incomplete");
  targetW_ = width;
  targetH_ = height;
}

void Renderer::EnsureWorldTarget(int width, int height) {
  if (worldFbo_ && width == worldW_ && height == worldH_) return;
  if (!worldFbo_) {
    glGenFramebuffers(1, &worldFbo_);
    glGenRenderbuffers(1, &worldColour_);
    glGenRenderbuffers(1, &worldDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, worldColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, worldDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, worldFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, worldColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, worldDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) engine::Log::Error("world render target incomplete");
  worldW_ = width;
  worldH_ = height;
}

void Renderer::Render(engine::World& world, int width, int height, int frameWidth, int frameHeight) {
  if (width <= 0 || height <= 0) return;
  if (frameWidth <= 0 || frameHeight <= 0) frameWidth = width, frameHeight = height;
  EnsureTarget(frameWidth, frameHeight);
  bool scaled = frameWidth != width || frameHeight != height;
  if (scaled) EnsureWorldTarget(width, height);
  batch_.ResetStats();
  atlas_.Upload();
  glBindFramebuffer(GL_FRAMEBUFFER, scaled ? worldFbo_ : fbo_);
  glViewport(0, 0, width, height);
  engine::Color sky{0.55f, 0.75f, 0.45f, 1};
  if (engine::Camera* cam = world.mainCamera()) sky = cam->backgroundColor;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  world_->Draw(world, batch_, width, height);
  int scaleBlits = 0;
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, worldFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, frameWidth, frameHeight);
    scaleBlits = 1;
  }
  // Glyphs met for the first time this frame were baked into the atlas while laying out;
  // the UI pass below uploads them before it draws.
  Mat4 ui = Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  // Lay the UI out first so new glyphs reach the texture before the draw.
  batch_.Begin(ui, atlas_.texture(), false, false);
  ui_->Draw(world, batch_, width, height);
  atlas_.Upload();
  batch_.End();

  stats_.drawCalls = batch_.drawCalls() + scaleBlits;
  stats_.triangles = batch_.triangles();
  stats_.uiElements = ui_->elementsDrawn();
  stats_.world = world_->stats();
}

void Renderer::Present(int windowWidth, int windowHeight) {
  if (!fbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Keep the game's aspect: letterbox when the window's differs.
  float sx = static_cast<float>(windowWidth) / targetW_, sy = static_cast<float>(windowHeight) / targetH_;
  float s = std::min(sx, sy);
  int w = static_cast<int>(targetW_ * s), h = static_cast<int>(targetH_ * s);
  int x = (windowWidth - w) / 2, y = (windowHeight - h) / 2;
  glBlitFramebuffer(0, 0, targetW_, targetH_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++stats_.drawCalls;
}

Bitmap Renderer::ReadPixels() {
  Bitmap out(targetW_, targetH_);
  if (!fbo_) return out;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> raw(out.pixels.size());
  glReadPixels(0, 0, targetW_, targetH_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows run from the bottom.
  size_t row = static_cast<size_t>(targetW_) * 4;
  for (int y = 0; y < targetH_; ++y) std::copy_n(&raw[(targetH_ - 1 - y) * row], row, out.at(0, y));
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

}  // namespace app::render
