#include "app/render/batch.h"

#include <cstddef>
#include <cstdio>

#include "app/render/gl.h"
#include "engine/log.h"

namespace app::render {
namespace {

// The mode of each vertex travels to the shader only for the all-modes program; the others
// are picked per draw by the kind of their vertices.
const char* kModeVertexShader = R"(#version 300 es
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

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMatrix * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Every mode at once, by each vertex's mode: the reference the per-kind shaders below must
// match, and what a draw whose triangles mix kinds takes.
const char* kAllModesFragmentShader = R"(#version 300 es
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

// One mode each, the same sums as above. Most of a frame (the whole world, the UI's
// pictures) is texture x colour, and a software rasteriser pays for every line of a shader
// at every pixel whichever branch it takes: the glyph ramp's derivative and smoothstep
// tripled the cost of a frame there.
const char* kPlainFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  outColor = texture(uTexture, vUv) * vColor;
  if (outColor.a < 0.004) discard;
}
)";

const char* kGlyphFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  float w = max(fwidth(t.a) * 0.75, 0.01);
  float a = smoothstep(0.5 - w, 0.5 + w, t.a);
  outColor = vec4(vColor.rgb, vColor.a * a);
  if (outColor.a < 0.004) discard;
}
)";

const char* kGreyFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  float g = dot(t.rgb, vec3(0.3, 0.59, 0.11));
  outColor = vec4(vec3(g) * vColor.rgb, t.a * vColor.a);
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

// Linked when a draw first needs it (the greyed one may never be): on a first launch in
// software GL each costs its part of the first frame.
bool Batch::Program::Ensure(const char* vertexSource, const char* fragmentSource) {
  if (id || failed) return id != 0;
  failed = true;
  unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource);
  unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("shader program failed to link");
    glDeleteProgram(program);
    return false;
  }
  id = program;
  failed = false;
  matrixLocation = glGetUniformLocation(id, "uMatrix");
  glUseProgram(id);
  glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
  return true;
}

bool Batch::Init() {
  // The plain program is every frame's: made now, so a driver that refuses it fails here.
  if (!programs_[kPlain].Ensure(kVertexShader, kPlainFragmentShader)) return false;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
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
  for (Program& p : programs_) {
    if (p.id) glDeleteProgram(p.id);
    p = {};
  }
  vbo_ = vao_ = 0;
}

void Batch::Begin(const Mat4& matrix, unsigned texture, bool depthTest, bool depthWrite) {
  Flush();
  matrix_ = matrix;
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
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
}

namespace {

Batch::Kind KindOf(float mode) { return mode > 1.5f ? Batch::kGrey : mode > 0.5f ? Batch::kGlyph : Batch::kPlain; }

}  // namespace

void Batch::Room(size_t vertices, Kind kind) {
  if (!plainShader_) kind = kAllModes;
  if (vertices_.size() + vertices > kMaxVertices || (!vertices_.empty() && kind != kind_)) Flush();
  kind_ = kind;
}

void Batch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  const Kind k = KindOf(a.mode);
  Room(3, KindOf(b.mode) == k && KindOf(c.mode) == k ? k : kAllModes);
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

void Batch::Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  const Kind k = KindOf(a.mode);
  Room(6, KindOf(b.mode) == k && KindOf(c.mode) == k && KindOf(d.mode) == k ? k : kAllModes);
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  vertices_.push_back(a);
  vertices_.push_back(c);
  vertices_.push_back(d);
}

void Batch::Flush() {
  if (vertices_.empty()) return;
  static const char* const kSources[][2] = {{kVertexShader, kPlainFragmentShader},
                                                {kVertexShader, kGlyphFragmentShader},
                                                {kVertexShader, kGreyFragmentShader},
                                                {kModeVertexShader, kAllModesFragmentShader}};
  Program& program = programs_[kind_];
  if (!program.Ensure(kSources[kind_][0], kSources[kind_][1])) {
    vertices_.clear();  // logged once; the rest of the frame still draws
    return;
  }
  glUseProgram(program.id);
  glUniformMatrix4fv(program.matrixLocation, 1, GL_FALSE, matrix_.data());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A new store of just this size (the driver need not wait for the previous draw, nor
  // clear room for a full buffer each time).
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices_.size()));
  ++drawCalls_;
  triangles_ += static_cast<int>(vertices_.size() / 3);
  vertices_.clear();
  glBindVertexArray(0);
}

}  // namespace app::render
