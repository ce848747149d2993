// The pure parts of the front end: sprite recipes painted to pixels, sounds synthesised to
// samples, and the colour markup of texts. No window needed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/audio/synth.h"
#include "app/render/font.h"
#include "app/render/meshes.h"
#include "app/render/sprites.h"

namespace {

using nlohmann::json;
using app::render::Bitmap;

const uint8_t* Px(const Bitmap& b, int x, int y) { return b.at(x, y); }

TEST(SpriteRecipe, ShapesFillOutlineAndGradient) {
  std::vector<std::string> problems;
  app::render::Sprite meta;
  json recipe = json::parse(R"({"size": [40, 20], "border": [4, 5, 6, 7], "layers": [
      {"shape": "rect", "fill": "#FF0000", "gradient": "#0000FF"},
      {"shape": "circle", "rect": [20, 0, 20, 20], "fill": "#00FF00", "outline": "#000000", "outlineWidth": 3}]})");
  Bitmap b = app::render::PaintSprite("t", recipe, nullptr, nullptr, problems, meta);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(b.width, 40);
  ASSERT_EQ(b.height, 20);
  EXPECT_EQ(meta.border[0], 4);
  EXPECT_EQ(meta.border[3], 7);
  // The gradient runs from the fill at the top to the second colour at the bottom.
  EXPECT_GT(Px(b, 2, 0)[0], 230);
  EXPECT_GT(Px(b, 2, 19)[2], 230);
  // The circle: green inside, its outline dark, the corner of its box untouched (the rect).
  EXPECT_GT(Px(b, 30, 10)[1], 250);
  EXPECT_LT(Px(b, 30, 1)[1], 60);
  EXPECT_EQ(Px(b, 30, 1)[3], 255);
  EXPECT_GT(Px(b, 39, 19)[2], 200);
}

TEST(SpriteRecipe, ProblemsNameTheSpriteAndTheLayer) {
  std::vector<std::string> problems;
  app::render::Sprite meta;
  json recipe = json::parse(R"({"size": "big", "layers": [
      {"shape": "hexagon"}, {"shape": "rect", "fill": "red-ish"}, {"shape": "polygon", "points": [[0, 0]]}]})");
  Bitmap b = app::render::PaintSprite("Badge", recipe, nullptr, nullptr, problems, meta);
  EXPECT_EQ(b.width, 64) << "a bad size falls back to the default";
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_NE(problems[0].find("sprite \"Badge\": size"), std::string::npos);
  EXPECT_NE(problems[1].find("layer 0: unknown shape \"hexagon\""), std::string::npos);
  EXPECT_NE(problems[2].find("layer 1: fill is not a colour"), std::string::npos);
  EXPECT_NE(problems[3].find("layer 2: a polygon needs 3"), std::string::npos);
}

// Sizes and borders far out of range keep to the sprite's bounds rather than wrapping.
TEST(SpriteRecipe, HugeSizesAndBordersAreHeldToTheirBounds) {
  std::vector<std::string> problems;
  app::render::Sprite meta;
  json recipe = json::parse(R"({"size": [1e10, -1e10], "border": [1e300, -5, 3.5, 8], "layers": []})");
  Bitmap b = app::render::PaintSprite("t", recipe, nullptr, nullptr, problems, meta);
  EXPECT_EQ(b.width, 512);
  EXPECT_EQ(b.height, 1);
  EXPECT_EQ(meta.border[0], 512);
  EXPECT_EQ(meta.border[1], 0);
  EXPECT_EQ(meta.border[2], 3);
  EXPECT_EQ(meta.border[3], 8);
}

TEST(SpriteRecipe, PicturesComeFromTheRasterisedIconSet) {
  std::vector<std::string> problems;
  app::render::Sprite meta;
  auto dirs = app::render::PictureDirs("/nonexistent-content");
  Bitmap b = app::render::PaintSprite(
      "Truck", json::parse(R"({"size": [64, 32], "layers": [{"shape": "picture", "name": "fire-engine"}]})"), nullptr, nullptr,
      problems, meta, dirs);
  ASSERT_TRUE(problems.empty()) << problems[0];
  // Fitted by height into the middle of the wide sprite: its red body shows, the sides stay clear.
  int red = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 16; x < 48; ++x) red += Px(b, x, y)[3] > 200 && Px(b, x, y)[0] > 180 && Px(b, x, y)[1] < 90;
  EXPECT_GT(red, 150);
  EXPECT_EQ(Px(b, 2, 16)[3], 0);
  // Names are file names inside the pictures folders, nothing else.
  for (const char* bad : {"no-such-picture", "../twemoji/fire-engine", "/etc/passwd"}) {
    problems.clear();
    app::render::PaintSprite("Bad", json{{"layers", {{{"shape", "picture"}, {"name", bad}}}}}, nullptr, nullptr, problems, meta, dirs);
    ASSERT_EQ(problems.size(), 1u) << bad;
    EXPECT_NE(problems[0].find("no picture"), std::string::npos);
  }
}

TEST(DefaultContentRecipes, EverySpriteAndSoundIsMadeWithoutAProblem) {
  const std::string content = std::string(FIRETOWN_SOURCE_DIR) + "/content";
  std::ifstream in(content + "/sprites.json");
  ASSERT_TRUE(in) << "no default sprites.json";
  json sprites = json::parse(in);
  app::render::Font font, bold;
  app::render::Atlas atlas(2048);
  ASSERT_TRUE(font.Load(app::render::DefaultFontPath(false), atlas));
  ASSERT_TRUE(bold.Load(app::render::DefaultFontPath(true), atlas));
  auto dirs = app::render::PictureDirs(content);
  std::vector<std::string> problems;
  for (auto it = sprites["sprites"].begin(); it != sprites["sprites"].end(); ++it) {
    app::render::Sprite meta;
    app::render::PaintSprite(it.key(), it.value(), &font, &bold, problems, meta, dirs);
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto clips = app::audio::LoadClips(content + "/sounds.json");
  EXPECT_TRUE(clips.problems.empty()) << clips.problems.front();
  EXPECT_GE(clips.clips.size(), 21u);
  for (const auto& [name, clip] : clips.clips) EXPECT_GT(clip.seconds(), 0.01f) << name;
}

// A picture a player sees must be a picture: no recipe may paint the font's replacement box
// or come out blank, and no text the content shows may use a character the font lacks.
TEST(DefaultContentRecipes, EveryPictureHasPixelsAndEveryCharacterIsInTheFont) {
  const std::string content = std::string(FIRETOWN_SOURCE_DIR) + "/content";
  app::render::Font font, bold;
  app::render::Atlas atlas(2048);
  ASSERT_TRUE(font.Load(app::render::DefaultFontPath(false), atlas));
  ASSERT_TRUE(bold.Load(app::render::DefaultFontPath(true), atlas));
  auto dirs = app::render::PictureDirs(content);

  // The check itself: a glyph the face lacks is named as a problem.
  std::vector<std::string> problems;
  app::render::Sprite meta;
  app::render::PaintSprite("QuestTruck", json::parse(R"({"layers": [{"shape": "glyph", "text": "a\u26DF"}]})"), &font, &bold,
                           problems, meta, dirs);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("sprite \"QuestTruck\": layer 0: U+26DF is not in the font"), std::string::npos);

  std::ifstream in(content + "/sprites.json");
  ASSERT_TRUE(in);
  const json sprites = json::parse(in)["sprites"];
  for (auto it = sprites.begin(); it != sprites.end(); ++it) {
    problems.clear();
    Bitmap b = app::render::PaintSprite(it.key(), it.value(), &font, &bold, problems, meta, dirs);
    EXPECT_TRUE(problems.empty()) << problems.front();
    int seen = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) seen += Px(b, x, y)[3] > 0;
    EXPECT_GT(seen, 0) << it.key() << " paints nothing";
  }

  // Every string of the scene and the roster: labels, quest names, guide texts, captions.
  std::vector<std::string> files = {content + "/roster.json"};
  for (const auto& entry : std::filesystem::directory_iterator(content + "/scene"))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  int strings = 0;
  std::function<void(const json&, const std::string&)> walk = [&](const json& v, const std::string& file) {
    if (v.is_string()) {
      ++strings;
      for (char32_t cp : app::render::DecodeUtf8(v.get<std::string>()))
        EXPECT_TRUE(font.Covers(cp)) << file << ": \"" << v.get<std::string>() << "\" has U+" << std::hex
                                     << static_cast<unsigned>(cp) << ", which the font lacks";
    } else if (v.is_structured()) {
      for (const json& child : v) walk(child, file);
    }
  };
  for (const std::string& file : files) {
    std::ifstream f(file);
    ASSERT_TRUE(f) << file;
    walk(json::parse(f), file);
  }
  EXPECT_GT(strings, 1000) << "the walk reached the scene's texts";
}

TEST(TextMarkup, ColourTagsSplitRunsAndNest) {
  engine::Color white = engine::Color::White();
  auto runs = app::render::ParseMarkup("Away <color=#00ff00>1 hours <color=red>!</color></color> done <b>x</b> <size=3>", white);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, U"Away ");
  EXPECT_EQ(runs[1].text, U"1 hours ");
  EXPECT_FLOAT_EQ(runs[1].color.g, 1);
  EXPECT_FLOAT_EQ(runs[1].color.r, 0);
  EXPECT_EQ(runs[2].text, U"!");
  EXPECT_FLOAT_EQ(runs[2].color.r, 1);
  EXPECT_FLOAT_EQ(runs[2].color.g, 0);
  EXPECT_EQ(runs[3].text, U" done x ");  // style tags the face cannot show are dropped
  EXPECT_TRUE(runs[3].color == white);
  // An unknown colour or tag stays as text, so a designer sees the mistake.
  auto odd = app::render::ParseMarkup("<color=nope>a</color><foo>", white);
  std::u32string all;
  for (const auto& r : odd) all += r.text;
  EXPECT_EQ(all, U"<color=nope>a<foo>");
  EXPECT_EQ(app::render::DecodeUtf8("\xE2\x98\x85\xFF" "a"), std::u32string(U"\u2605\uFFFDa"));
}

// The layout cache hands back what Layout gives, and only for the very same inputs: a stale
// hit would leave an old amount or colour on screen.
TEST(TextLayout, CachedLayoutsFollowEveryInput) {
  app::render::Atlas atlas(512);
  app::render::Font font;
  ASSERT_TRUE(font.Load(app::render::DefaultFontPath(false), atlas));
  engine::Rect rect{10, 20, 300, 60};
  auto same = [](const std::vector<app::render::PlacedGlyph>& a, const std::vector<app::render::PlacedGlyph>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].x0 != b[i].x0 || a[i].y0 != b[i].y0 || a[i].u0 != b[i].u0 || !(a[i].color == b[i].color)) return false;
    return true;
  };
  const engine::Color white = engine::Color::White(), gold{1, 0.8f, 0, 1};
  struct Case {
    const char* text;
    float size;
    engine::Rect rect;
    engine::Color color;
  };
  const Case cases[] = {{"$1.5K", 30, rect, white},     {"$1.6K", 30, rect, white}, {"$1.6K", 31, rect, white},
                        {"$1.6K", 31, {12, 20, 300, 60}, white}, {"$1.6K", 31, rect, gold}};
  for (int pass = 0; pass < 3; ++pass) {
    for (const Case& c : cases) {
      auto fresh = font.Layout(c.text, c.size, c.rect, engine::TextAnchor::MiddleCenter, c.color);
      EXPECT_TRUE(same(font.LayoutCached(c.text, c.size, c.rect, engine::TextAnchor::MiddleCenter, c.color), fresh))
          << c.text << " " << c.size << " pass " << pass;
    }
    for (int f = 0; f < 200; ++f) font.EndFrame();  // old entries are dropped between passes
  }
}

TEST(SoundRecipe, TonesSequencesAndLoops) {
  EXPECT_NEAR(app::audio::NoteFrequency("A4"), 440.0, 1e-9);
  EXPECT_NEAR(app::audio::NoteFrequency("C#5"), 554.365, 1e-3);
  EXPECT_NEAR(app::audio::NoteFrequency("Bb3"), 233.082, 1e-3);
  EXPECT_TRUE(std::isnan(app::audio::NoteFrequency("H2")));

  std::vector<std::string> problems;
  auto tap = app::audio::SynthesiseClip(
      "Tap", json::parse(R"({"voices": [{"wave": "square", "freq": [880, 440], "seconds": 0.1}]})"), 10000, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(tap.samples.size(), 1000u);
  EXPECT_FALSE(tap.loop);
  int peak = 0;
  for (int16_t s : tap.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 15000);
  EXPECT_LT(std::abs(static_cast<int>(tap.samples.back())), 200) << "the release fades to silence";

  // Music: 6 eighth notes at 120 bpm are 1.5 s, rounded up to one whole bar of 2 s.
  auto music = app::audio::SynthesiseClip(
      "Music", json::parse(R"({"loop": true, "voices": [{"wave": "triangle", "bpm": 120, "steps": 2, "notes": "C4 E4 G4 - X9 C5"}]})"),
      8000, problems);
  EXPECT_TRUE(music.loop);
  EXPECT_EQ(music.samples.size(), 16000u);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"X9\" is not a note"), std::string::npos);
}

// Every model of the default content builds in every look the game gives it, with no recipe
// problem: a slot a part names but the recipe leaves out shows as grey and is logged in
// every city, yet nothing else would notice it.
TEST(ModelRecipe, EveryDefaultModelBuildsCleanInEveryMaterial) {
  app::render::MeshLibrary library;
  std::vector<std::string> problems;
  library.Load(std::filesystem::path(FIRETOWN_SOURCE_DIR) / "content/models.json", problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_GE(library.Names().size(), 18u);
  for (const std::string& name : library.Names())
    for (const char* material : {"", "clean", "burnt", "light", "gold"})
      for (bool lights : {false, true}) {
        app::render::MeshLook look;
        look.mesh = name;
        look.material = material;
        look.lightsOn = lights;
        look.size = {6, 8, 5};
        const app::render::BuiltMesh built = library.Build(look, nullptr, problems);
        EXPECT_FALSE(built.vertices.empty()) << name;
      }
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
