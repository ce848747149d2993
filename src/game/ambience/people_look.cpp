// What a pedestrian looks like: a jointed figure on the walker it moves, its shirt picked by
// the pedestrian, its clips mapped to the motions a figure knows.
#include "engine/object.h"
#include "engine/render_model.h"
#include "game/ambience/people.h"

namespace game {
namespace {

// WriteLook indexes these tables with % 7 and % 4, so a changed number of colours needs the
// matching divisor changed too.
constexpr engine::Color kShirts[] = {{0.26f, 0.65f, 0.96f, 1}, {0.93f, 0.25f, 0.48f, 1}, {0.4f, 0.73f, 0.42f, 1},
                                     {0.67f, 0.28f, 0.74f, 1}, {0.15f, 0.78f, 0.85f, 1}, {1, 0.65f, 0.15f, 1},
                                     {0.55f, 0.43f, 0.39f, 1}};
constexpr engine::Color kHair[] = {{0.36f, 0.25f, 0.22f, 1}, {0.13f, 0.11f, 0.1f, 1}, {0.85f, 0.65f, 0.3f, 1},
                                   {0.6f, 0.3f, 0.15f, 1}};

engine::Motion MotionOfClip(const std::string& clip) {
  if (clip == "Walk") return engine::Motion::walk;
  if (clip == "Run") return engine::Motion::run;
  if (clip == "Happy" || clip == "Cheer") return engine::Motion::cheer;
  return engine::Motion::idle;
}

}  // namespace

void PeopleManager::WriteLook() {
  if (myCharater == nullptr) return;
  engine::Figure& figure = engine::RenderModel<engine::Figure>(*myCharater);
  // A path of 10 characters and creation index 3 give 73: shirt 3, hair 1. The path's share is a
  // multiple of 7, so the shirt depends on the creation index alone.
  const uint64_t pick = object()->Path().size() * 7 + creationIndex();
  figure.look = "walker";
  figure.shirt = kShirts[pick % 7];
  figure.hat = kHair[pick % 4];
  figure.height = 1.6f;
  figure.animator = myAnimator;
  figure.motions.clear();
  // A walking clip with an unknown name would map to idle and the figure would glide, so it falls
  // back to walk.
  figure.motions.push_back({aniMove, MotionOfClip(aniMove) == engine::Motion::idle ? engine::Motion::walk : MotionOfClip(aniMove)});
  for (const PeoplePath& step : listPath)
    if (!step.aniName.empty() && step.aniName != aniMove) figure.motions.push_back({step.aniName, MotionOfClip(step.aniName)});
  // SetMoveDelay plays "Happy" whether or not a waypoint names it.
  figure.motions.push_back({"Happy", engine::Motion::cheer});
}

}  // namespace game
