/*
 * Collects coloured, textured triangles on the CPU and draws them in as few calls as possible.
 * Begin sets the matrix, texture and depth state for the vertices that follow, and a full buffer
 * is drawn and emptied along the way. Vertices stay pending until a flush, so the last pass needs
 * an explicit one. One shader serves pictures, glyphs and greyed pictures, chosen per vertex, so
 * mixing them does not split a batch.
 */
#include "app/render/batch.h"

#include <cstddef>
#include <cstdio>

#include "app/render/gl.h"
#include "engine/log.h"

namespace app::render {
namespace {

// GLSL ES requires the version directive to come first, so it follows the opening of the raw
// string without a line break.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
  gl_Position = uMatrix * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vMode;
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (vMode > 0.5 && vMode < 1.5) {
    // Distance-field glyph: 0.5 is the outline; the ramp is one screen pixel wide.
    float w = max(fwidth(t.a) * 0.75, 0.01);
    float a = smoothstep(0.5 - w, 0.5 + w, t.a);
    outColor = vec4(vColor.rgb, vColor.a * a);
  } else if (vMode > 1.5) {
    // Greyed out (a disabled button): the picture's brightness, tinted.
    float g = dot(t.rgb, vec3(0.3, 0.59, 0.11));
    outColor = vec4(vec3(g) * vColor.rgb, t.a * vColor.a);
  } else {
    outColor = t * vColor;
  }
  if (outColor.a < 0.004) discard;
}
)";

unsigned Compile(unsigned kind, const char* source) {
  unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  int ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    engine::Log::Error(std::string("shader: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Rgba8 ToRgba8(const engine::Color& c) {
  auto b = [](float v) { return static_cast<uint8_t>(engine::Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Column-major, as the untransposed upload in Begin expects, with the translation in elements 12
// to 14. For l = 0 and r = 720, x = 0 maps to -1 and x = 720 to 1. Each pair of bounds must
// differ, or the division is by zero.
Mat4 Ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 m{};
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = 1;
  return m;
}

bool Batch::Init() {
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // The linked program keeps what it needs; a shader still attached is freed along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("shader program failed to link");
    return false;
  }
  matrixLocation_ = glGetUniformLocation(program_, "uMatrix");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, kMaxVertices * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised, so 255 reaches the shader as 1.0. These layouts must match both
  // Vertex and the shader's location numbers.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mode)));
  glBindVertexArray(0);
  vertices_.reserve(kMaxVertices);
  return true;
}

void Batch::Release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  vbo_ = vao_ = program_ = 0;
}

void Batch::Begin(const Mat4& matrix, unsigned texture, bool depthTest, bool depthWrite) {
  // Pending vertices belong to the previous pass and must be drawn before its program, matrix,
  // texture and depth state are replaced.
  Flush();
  glUseProgram(program_);
  glUniformMatrix4fv(matrixLocation_, 1, GL_FALSE, matrix.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha is blended with its own factors so that coverage adds up: half-clear over opaque gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
}

void Batch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  // Makes room before adding, so a triangle is not split between draws and the GL buffer's fixed
  // size is not exceeded.
  if (vertices_.size() + 3 > kMaxVertices) Flush();
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

// Splits the quad along a-c into a, b, c and a, c, d, so the corners must be passed in order
// around the edge.
void Batch::Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  if (vertices_.size() + 6 > kMaxVertices) Flush();
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  vertices_.push_back(a);
  vertices_.push_back(c);
  vertices_.push_back(d);
}

// Draws what is pending with the GL state now in force and adds to the counters. An empty batch
// returns at once and costs no draw call.
void Batch::Flush() {
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan the buffer so the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, kMaxVertices * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, vertices_.size() * sizeof(Vertex), vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices_.size()));
  ++drawCalls_;
  triangles_ += static_cast<int>(vertices_.size() / 3);
  vertices_.clear();
  glBindVertexArray(0);
}

}  // namespace app::render
