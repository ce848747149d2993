// Prints std::to_chars of many floats (shortest, and fixed after rounding to cents). Built
// natively and with emscripten (whose libc++ needs the web compat shim); the two outputs
// must be identical, or labels and dumps would read differently in the browser.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

int main() {
  const float edges[] = {0.f, -0.f, 1.f, 0.1f, 1e10f, 1e-7f, 123456789.f, 3.4e38f, 1.17549435e-38f, 1e-45f,
                         0.5f, 100.f, 1e15f, 1e16f, 12345.678f, 0.0001f, 0.00001f, 1e21f, 1e22f, -2.5f};
  std::mt19937 rng(7);
  char buf[64];
  for (int i = 0; i < 200000; ++i) {
    float v;
    if (i < static_cast<int>(sizeof edges / sizeof *edges)) {
      v = edges[i];
    } else if (i % 3 == 0) {
      uint32_t mantissa = rng() % 100000;
      int exponent = static_cast<int>(rng() % 40) - 20;
      v = std::ldexp(static_cast<float>(mantissa), exponent);
    } else {
      uint32_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v)) continue;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::printf("%.*s ", static_cast<int>(r.ptr - buf), buf);
    r = std::to_chars(buf, buf + sizeof buf, std::nearbyint(v * 100.f) / 100.f, std::chars_format::fixed);
    std::printf("%.*s\n", static_cast<int>(r.ptr - buf), buf);
  }
}
