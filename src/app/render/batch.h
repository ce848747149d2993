#pragma once
// Batched triangles: every quad and box of a pass goes into one vertex buffer and is drawn
// with one call, flushed only when the buffer is full or the pass ends. All passes sample
// the one atlas texture. Glyphs and greyed pictures need costlier shaders than the rest
// (texture x colour), so a pass is also cut where its vertices go from one kind to another:
// each draw runs the one shader its kind needs.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace app::render {

struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};
Rgba8 ToRgba8(const engine::Color& c);

struct Vertex {
  float x, y, z;
  float u, v;
  Rgba8 color;
  float mode;  // 0: texture × colour; 1: a distance-field glyph tinted with the colour; 2: greyed
};

using Mat4 = std::array<float, 16>;  // column-major, as GL wants it
Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

class Batch {
 public:
  static constexpr size_t kMaxVertices = 6 * 16384;

  // Compiles the shader and makes the buffers (needs a current context).
  bool Init();
  void Release();
  // A pass: its matrix and whether it tests / writes depth.
  void Begin(const Mat4& matrix, unsigned texture, bool depthTest, bool depthWrite);
  void End() { Flush(); }

  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  // Corners in order around the quad.
  void Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);

  // What a draw holds, and so the shader it takes.
  enum Kind { kPlain, kGlyph, kGrey, kAllModes };
  // Off: one shader of all modes for everything, never cut by kind (the reference).
  void SetPlainShader(bool on) { plainShader_ = on; }

  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }
  void ResetStats() { drawCalls_ = triangles_ = 0; }

 private:
  struct Program {
    unsigned id = 0;
    int matrixLocation = -1;
    bool failed = false;
    bool Ensure(const char* vertexSource, const char* fragmentSource);
  };
  void Flush();
  // Makes room for `vertices` more of one kind, flushing first when the kind changes.
  void Room(size_t vertices, Kind kind);
  std::vector<Vertex> vertices_;
  Program programs_[4];
  Kind kind_ = kPlain;  // of the pending draw
  bool plainShader_ = true;
  Mat4 matrix_{};
  unsigned vao_ = 0, vbo_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace app::render
