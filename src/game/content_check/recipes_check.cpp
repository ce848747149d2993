/*
 * Walks parsed JSON and appends a problem, with file and JSON path, for each value of a wrong type
 * or range. The three entry points at the end each build a Checker around the caller's problem
 * list. Sounds and sprites go through EachRecipe to a check per recipe, then per voice or layer,
 * while scene files are searched recursively for known layout keys. A bad value does not stop the
 * run: the check moves on to the next field or entry, so one pass reports many problems.
 */
#include "game/content_check/recipes_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace game {
namespace {

using engine::ContentError;
using nlohmann::json;

// Escapes a key for use as one step of a JSON Pointer: "a/b~c" becomes "a~1b~0c". Going character
// by character matters, as two replacements over the whole string could escape the '~' of a fresh
// "~1" again.
std::string Escape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Short text for messages, with six significant digits at most: 0.5 prints as "0.5" and 1000000 as
// "1e+06".
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// One recipe (or scene file) being checked: every problem named by its file and JSON path.
struct Checker {
  std::string file;
  // A reference to the caller's list, which must outlive the Checker; problems already in it are
  // kept.
  std::vector<ContentError>& problems;

  void Problem(const std::string& path, const std::string& what) { problems.push_back({file, path, what}); }

  // A finite number in [lo, hi]; false (and a problem) otherwise.
  bool Number(const json& j, const std::string& path, double lo, double hi) {
    if (!j.is_number()) {
      Problem(path, std::string("must be a number, not ") + j.type_name());
      return false;
    }
    double v = j.get<double>();
    // Both bounds are allowed values. The isfinite test is needed because NaN compares false with
    // everything and would pass the two range tests.
    if (!std::isfinite(v) || v < lo || v > hi) {
      Problem(path, Num(v) + " is out of range (" + Num(lo) + " to " + Num(hi) + ")");
      return false;
    }
    return true;
  }
  // A number or a list of `size` numbers, each in [lo, hi].
  void Numbers(const json& j, const std::string& path, size_t size, double lo, double hi, bool oneWillDo,
               const std::string& shape) {
    // With oneWillDo a bare number stands for the whole list and is held to the same range, so a
    // border of 8 is as good as four numbers.
    if (oneWillDo && j.is_number()) {
      Number(j, path, lo, hi);
      return;
    }
    // The length is settled before any element is read, so the loop below can index up to size. A
    // wrong length gives one problem for the list, a bad element one at its own index.
    if (!j.is_array() || j.size() != size) {
      Problem(path, "must be " + shape);
      return;
    }
    for (size_t i = 0; i < size; ++i) Number(j[i], path + "/" + std::to_string(i), lo, hi);
  }
  void Type(const json& j, const std::string& path, json::value_t type, const char* name) {
    // JSON keeps integers and floats as different types, so asking for number_float accepts any
    // number; other types must match exactly.
    bool ok = j.type() == type || (type == json::value_t::number_float && j.is_number());
    if (!ok) Problem(path, std::string("must be ") + name + ", not " + j.type_name());
  }
  void Colour(const json& j, const std::string& path) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      // Counts the digits after the '#': "#FFF" gives 3 and "#FF8800" gives 6. An empty string is
      // handled apart, since size() - 1 would wrap round to a huge value.
      const size_t n = s.empty() ? 0 : s.size() - 1;
      bool hex = n > 0 && s[0] == '#' && (n == 3 || n == 4 || n == 6 || n == 8) &&
                 std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
      if (!hex) Problem(path, "\"" + s + "\" is not a colour (#RGB, #RGBA, #RRGGBB or #RRGGBBAA)");
      return;
    }
    // The list form takes three channels, or four with alpha, each from 0 to 1, so a colour
    // written as 0 to 255 is reported.
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      for (size_t i = 0; i < j.size(); ++i) Number(j[i], path + "/" + std::to_string(i), 0, 1);
      return;
    }
    Problem(path, "must be a colour: \"#RRGGBB\" or [r, g, b(, a)] from 0 to 1");
  }
};

// What each reader takes: a key and how to check its value. Keys not listed are ignored by the
// readers, and so here.
struct Field {
  // One row of a check table. The check is a plain function pointer, so the lambdas in the table
  // must not capture anything; they get the Checker, the value and its full path as arguments.
  const char* key;
  void (*check)(Checker&, const json&, const std::string&);
};

constexpr double kSeconds = 60;  // the synthesiser's longest clip
// Also serves as a loose upper bound for values that are not frequencies, such as the fm ratio and
// index, fmDecay and density.
constexpr double kHz = 100000;

// Checks one voice by running the table below over it. Every key is optional here: an absent one
// is skipped without a problem. To accept a new key, add a row with its name and range.
void CheckVoice(Checker& c, const json& v, const std::string& path) {
  static const Field kFields[] = {
      {"wave",
       [](Checker& c, const json& j, const std::string& p) {
         static const std::set<std::string> kWaves = {"sine", "square", "triangle", "saw", "noise", "crackle"};
         if (!j.is_string()) return c.Problem(p, std::string("must be a string, not ") + j.type_name());
         if (!kWaves.count(j.get<std::string>()))
           c.Problem(p, "unknown wave \"" + j.get<std::string>() + "\" (sine, square, triangle, saw, noise, crackle)");
       }},
      {"volume", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, 16); }},
      {"start", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, kSeconds); }},
      {"attack", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, kSeconds); }},
      {"release", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, kSeconds); }},
      {"adsr",
       [](Checker& c, const json& j, const std::string& p) {
         if (!j.is_array() || j.size() != 4) return c.Problem(p, "must be [attack, decay, sustain, release]");
         // Index 2 is sustain, a level from 0 to 1; the other three are times and may run up to
         // kSeconds.
         for (size_t i = 0; i < 4; ++i) c.Number(j[i], p + "/" + std::to_string(i), 0, i == 2 ? 1 : kSeconds);
       }},
      {"vibrato", [](Checker& c, const json& j, const std::string& p) { c.Numbers(j, p, 2, -kHz, kHz, false, "[rate Hz, depth semitones]"); }},
      {"tremolo", [](Checker& c, const json& j, const std::string& p) { c.Numbers(j, p, 2, -kHz, kHz, false, "[rate Hz, depth 0..1]"); }},
      {"fm", [](Checker& c, const json& j, const std::string& p) { c.Numbers(j, p, 2, -kHz, kHz, false, "[ratio, index]"); }},
      {"fmDecay", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, kHz); }},
      {"drop", [](Checker& c, const json& j, const std::string& p) { c.Numbers(j, p, 2, -1000, 1000, false, "[semitones, seconds]"); }},
      {"detune",
       [](Checker& c, const json& j, const std::string& p) {
         if (!j.is_array() || j.size() != 2) return c.Problem(p, "must be [cents, layers]");
         c.Number(j[0], p + "/0", -10000, 10000);
         // Checked as a number, not as an integer, so 2.5 passes here.
         c.Number(j[1], p + "/1", 1, 16);  // each layer is a whole voice more to make
       }},
      {"lowpass", [](Checker& c, const json& j, const std::string& p) { c.Numbers(j, p, 2, 0, kHz, true, "Hz or [from, to]"); }},
      {"highpass", [](Checker& c, const json& j, const std::string& p) { c.Numbers(j, p, 2, 0, kHz, true, "Hz or [from, to]"); }},
      {"resonance", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0.01, 100); }},
      {"density", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, kHz); }},
      {"notes", [](Checker& c, const json& j, const std::string& p) { c.Type(j, p, json::value_t::string, "a string of notes"); }},
      {"bpm", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 1, 1000); }},
      {"steps", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 1, 64); }},
      {"gate", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, 4); }},
      {"repeat", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 1, 1000); }},
      {"freq",
       [](Checker& c, const json& j, const std::string& p) {
         // An empty list is refused first, because the loop below would have nothing to check and
         // would let it through.
         if (j.is_array() && j.empty()) return c.Problem(p, "must be Hz or a list of Hz to sweep through");
         if (j.is_array())
           for (size_t i = 0; i < j.size(); ++i) c.Number(j[i], p + "/" + std::to_string(i), 0, kHz);
         else
           c.Number(j, p, 0, kHz);
       }},
      {"seconds", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, kSeconds); }},
      {"sweep", [](Checker& c, const json& j, const std::string& p) { c.Number(j, p, 0, kSeconds); }},
  };
  // Needed for the report: find on a value that is not an object comes up empty, so a voice
  // written as a string would otherwise pass unnoticed.
  if (!v.is_object()) return c.Problem(path, std::string("a voice is an object, not ") + v.type_name());
  for (const Field& f : kFields)
    if (auto it = v.find(f.key); it != v.end()) f.check(c, *it, path + "/" + f.key);
}

// Checks one layer of a sprite. A missing or unknown shape is reported but does not end the check,
// so the other fields are still examined. Apart from "points", a field is checked the same way
// whatever the shape, even where that shape has no use for it.
void CheckLayer(Checker& c, const json& L, const std::string& path) {
  constexpr double kPixels = 4096;  // far past the painter's 512-pixel sprites, still finite
  static const std::set<std::string> kShapes = {"rect", "roundrect", "circle", "ring", "polygon",
                                                "star", "line",      "glyph",  "picture"};
  if (!L.is_object()) return c.Problem(path, std::string("a layer is an object, not ") + L.type_name());
  std::string shape;
  // A missing shape and one that is not a string get the same message, and shape then stays empty
  // for the "points" test further down.
  if (auto it = L.find("shape"); it == L.end() || !it->is_string()) {
    c.Problem(path + "/shape", "must be a string (rect, roundrect, circle, ring, polygon, star, line, glyph, picture)");
  } else if (shape = it->get<std::string>(); !kShapes.count(shape)) {
    c.Problem(path + "/shape", "unknown shape \"" + shape + "\"");
  }
  // Checks a key only when it is there: shape is the one key a layer must have.
  auto number = [&](const char* key, double lo, double hi) {
    if (auto it = L.find(key); it != L.end()) c.Number(*it, path + "/" + key, lo, hi);
  };
  auto point = [&](const char* key) {
    if (auto it = L.find(key); it != L.end()) c.Numbers(*it, path + "/" + key, 2, -kPixels, kPixels, false, "[x, y]");
  };
  if (auto it = L.find("rect"); it != L.end()) c.Numbers(*it, path + "/rect", 4, -kPixels, kPixels, false, "[x, y, w, h]");
  number("inset", -kPixels, kPixels);
  for (const char* key : {"fill", "gradient", "outline"})
    if (auto it = L.find(key); it != L.end()) c.Colour(*it, path + "/" + key);
  number("outlineWidth", 0, kPixels);
  number("opacity", 0, 1);
  number("size", 0, kPixels);
  number("radius", 0, kPixels);
  number("thickness", 0, kPixels);
  number("innerRatio", 0, 1);
  number("rotation", -36000, 36000);
  number("width", 0, kPixels);
  point("from");
  point("to");
  for (const char* key : {"bold"})
    if (auto it = L.find(key); it != L.end()) c.Type(*it, path + "/" + key, json::value_t::boolean, "true or false");
  for (const char* key : {"text", "name"})
    if (auto it = L.find(key); it != L.end()) c.Type(*it, path + "/" + key, json::value_t::string, "a string");
  if (auto it = L.find("points"); it != L.end()) {
    const std::string p = path + "/points";
    // The same key has two meanings: a polygon lists its corners, while any other shape gives a
    // plain count. A star with 5 passes, and so does a triangle of three [x, y] pairs when the
    // shape is "polygon".
    if (shape == "polygon") {
      if (!it->is_array() || it->size() < 3) return c.Problem(p, "a polygon needs 3 or more [x, y] points");
      for (size_t i = 0; i < it->size(); ++i)
        c.Numbers((*it)[i], p + "/" + std::to_string(i), 2, -kPixels, kPixels, false, "[x, y]");
    } else {
      c.Number(*it, p, 3, 32);  // a star's tips
    }
  }
}

// Each entry of doc[key] must be an object, checked by `check`.
void EachRecipe(Checker& c, const json& doc, const char* key,
                void (*check)(Checker&, const json&, const std::string&)) {
  if (!doc.is_object()) return;
  auto all = doc.find(key);
  if (all == doc.end() || !all->is_object()) return;  // reported with the names
  for (auto it = all->begin(); it != all->end(); ++it) {
    // Recipe names are free text and may hold a slash: a clip named "ui/ok" is reported under
    // "/clips/ui~1ok", which still reads as two steps.
    const std::string path = std::string("/") + key + "/" + Escape(it.key());
    if (!it->is_object()) {
      c.Problem(path, std::string("a recipe is an object, not ") + it->type_name());
      continue;
    }
    check(c, *it, path);
  }
}

// Checks one clip, which EachRecipe has already found to be an object. Loop, volume and reverb may
// be left out, but the clip must have at least one voice.
void CheckClip(Checker& c, const json& r, const std::string& path) {
  if (auto it = r.find("loop"); it != r.end()) c.Type(*it, path + "/loop", json::value_t::boolean, "true or false");
  if (auto it = r.find("volume"); it != r.end()) c.Number(*it, path + "/volume", 0, 16);
  if (auto it = r.find("reverb"); it != r.end()) {
    if (!it->is_array() || it->size() != 2) {
      c.Problem(path + "/reverb", "must be [wet 0..1, seconds]");
    } else {
      c.Number((*it)[0], path + "/reverb/0", 0, 1);
      c.Number((*it)[1], path + "/reverb/1", 0, 4);
    }
  }
  auto voices = r.find("voices");
  if (voices == r.end() || !voices->is_array() || voices->empty())
    return c.Problem(path + "/voices", "needs a list of voices");
  for (size_t i = 0; i < voices->size(); ++i) CheckVoice(c, (*voices)[i], path + "/voices/" + std::to_string(i));
}

// Checks one sprite. All three keys are optional; a sprite without layers passes, but layers that
// are not a list are reported.
void CheckSprite(Checker& c, const json& r, const std::string& path) {
  if (auto it = r.find("size"); it != r.end()) c.Numbers(*it, path + "/size", 2, 1, 512, true, "[w, h] or a number");
  if (auto it = r.find("border"); it != r.end())
    c.Numbers(*it, path + "/border", 4, 0, 512, true, "a number or [left, top, right, bottom]");
  auto layers = r.find("layers");
  if (layers == r.end()) return;
  if (!layers->is_array()) return c.Problem(path + "/layers", "must be a list");
  for (size_t i = 0; i < layers->size(); ++i) CheckLayer(c, (*layers)[i], path + "/layers/" + std::to_string(i));
}

// The scene's layout numbers: the bound is generous, but a number past it makes a world whose
// first fire cannot be reached or clicked.
struct LayoutKey {
  const char* key;
  // The largest absolute value allowed: a rotation may run from -36000 to 36000.
  double bound;
};
constexpr LayoutKey kLayout[] = {
    {"position", 1e6},  {"rotation", 36000}, {"scale", 1e6},            {"anchorMin", 100},
    {"anchorMax", 100}, {"pivot", 100},      {"anchoredPosition", 1e6}, {"sizeDelta", 1e6},
};

// Searches a scene file at any depth, carrying the path along. A layout key with a list of numbers
// is checked and not entered further; everything else is descended into. For example, a rotation
// of [0, 0, 40000] in the first entry of "objects" is reported at "/objects/0/rotation/2".
void WalkLayout(Checker& c, const json& j, const std::string& path) {
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) WalkLayout(c, j[i], path + "/" + std::to_string(i));
    return;
  }
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string p = path + "/" + Escape(it.key());
    // Stays null for a key outside the table; the names must match exactly.
    const LayoutKey* layout = nullptr;
    for (const LayoutKey& k : kLayout)
      if (it.key() == k.key) layout = &k;
    // Only lists of numbers: the loader reports a wrong shape (and other fields share names).
    bool numbers = it->is_array() && !it->empty() && std::all_of(it->begin(), it->end(), [](const json& x) { return x.is_number(); });
    if (layout && numbers) {
      for (size_t i = 0; i < it->size(); ++i) c.Number((*it)[i], p + "/" + std::to_string(i), -layout->bound, layout->bound);
    } else if (it.key() == "minMaxViewCam" && numbers) {
      // ok is true only when there are two numbers and both are in range, so the order test below
      // never reads a missing element. [20, 5] is reported as nearest 20 past farthest 5; equal
      // values pass.
      bool ok = it->size() == 2;
      for (size_t i = 0; ok && i < 2; ++i) ok = c.Number((*it)[i], p + "/" + std::to_string(i), 0.01, 1e4);
      if (it->size() != 2) c.Problem(p, "must be [nearest, farthest]");
      else if (ok && (*it)[0].get<double>() > (*it)[1].get<double>())
        c.Problem(p, "the nearest zoom " + Num((*it)[0].get<double>()) + " is past the farthest " + Num((*it)[1].get<double>()));
    } else {
      // Also reached by a layout key whose value is not a list of numbers, so objects nested
      // beneath it are still searched.
      WalkLayout(c, *it, p);
    }
  }
}

}  // namespace

// A document that is not an object adds nothing here, since both the sample rate test and
// EachRecipe pass over it.
void CheckSoundRecipes(const json& doc, std::vector<ContentError>& problems) {
  Checker c{"sounds.json", problems};
  if (doc.is_object())
    if (auto it = doc.find("sampleRate"); it != doc.end()) c.Number(*it, "/sampleRate", 8000, 96000);
  EachRecipe(c, doc, "clips", CheckClip);
}

void CheckSpriteRecipes(const json& doc, std::vector<ContentError>& problems) {
  Checker c{"sprites.json", problems};
  EachRecipe(c, doc, "sprites", CheckSprite);
}

void CheckLayoutNumbers(const std::filesystem::path& contentDir, std::vector<ContentError>& problems) {
  // With the error code, a scene folder that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(contentDir / "scene", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the problems in the same order from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::string relative = "scene/" + f.filename().string();
    engine::ContentFile file = engine::ReadContentFile(contentDir, relative);
    if (!file.exists || file.error) continue;  // the loader reports it
    Checker c{relative, problems};
    // The path starts empty because each level adds its own slash.
    WalkLayout(c, file.doc, "");
  }
}

}  // namespace game
