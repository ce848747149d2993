// `firetown bench`: every situation runs and reports its figures in the promised form, and a
// missing stress scene is a usage error that says how to make one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/shell.h"

namespace {

TEST(BenchCommand, JsonHasEverySituationAndFigure) {
  ShellRun run = Shell(Quote(FIRETOWN_BINARY) + " bench --frames 30 --json", false);
  ASSERT_EQ(run.status, 0) << run.output;
  auto out = nlohmann::json::parse(run.output);
  std::set<std::string> names;
  for (const auto& s : out.at("situations")) {
    names.insert(s.at("name").get<std::string>());
    for (const char* key : {"median_us", "p99_us", "max_us", "allocs_median", "allocs_p99", "allocs_max"})
      EXPECT_GE(s.at(key).get<double>(), 0) << s.at("name") << " " << key;
    EXPECT_LE(s.at("median_us").get<double>(), s.at("p99_us").get<double>());
    EXPECT_LE(s.at("p99_us").get<double>(), s.at("max_us").get<double>());
  }
  EXPECT_EQ(names, (std::set<std::string>{"idle", "fires", "earning", "stress", "walkers"}));
  for (const auto& s : out.at("situations")) {
    double share = s.at("allocating_frames_share").get<double>();
    EXPECT_TRUE(share >= 0 && share <= 1) << s.at("name");
  }
  // The walkers are the stress scene's with its shown city's pedestrians copied to 300.
  EXPECT_GT(out["situations"][4].at("components").get<int>(), out["situations"][3].at("components").get<int>());
  // The stress scene is the generated one: ten cities of fifty buildings.
  EXPECT_GT(out["situations"][3].at("components").get<int>(), 5 * out["situations"][0].at("components").get<int>());
  EXPECT_GT(out.at("game_seconds_per_second").get<double>(), 0);
  EXPECT_GT(out.at("peak_rss_kb").get<double>(), 0);
  // From the child's launch: the launch itself, the boot and the first frame all count.
  EXPECT_GT(out.at("cold_start_ms").get<double>(), 0);
  const auto& parts = out.at("cold_start_parts");
  EXPECT_GE(out.at("cold_start_ms").get<double>(),
            parts.at("launch_ms").get<double>() + parts.at("boot_ms").get<double>());
}

// A steady frame allocates nothing: a per-frame list or a sort's buffer creeps in easily
// and costs every frame on a phone. Of 1000 frames at rest and earning none may allocate; on
// the stress scene and with 300 walkers fewer than one in a hundred may. With fires kept
// burning, trucks and firemen come from their cities' pools, so only the frames that write
// the save (a call paid, a fireman arrived, a fire out) or count a quest allocate: fewer than
// one in twenty, and the median frame not at all. Counts, not times.
TEST(BenchCommand, SteadyFramesDoNotAllocate) {
  // 1000 frames reach past the income text's 15 s refresh (a scheduled call).
  ShellRun run =
      Shell(Quote(FIRETOWN_BINARY) + " bench --only idle,fires,earning,stress,walkers --frames 1000 --json", false);
  ASSERT_EQ(run.status, 0) << run.output;
  // Held in a local: a range-for over a member of a temporary reads freed memory.
  const nlohmann::json report = nlohmann::json::parse(run.output);
  ASSERT_EQ(report.at("situations").size(), 5u);
  for (const auto& s : report.at("situations")) {
    const std::string name = s.at("name");
    const double share = s.at("allocating_frames_share").get<double>();
    if (name == "fires") {
      EXPECT_EQ(s.at("allocs_median").get<double>(), 0) << name;
      EXPECT_LT(share, 0.05) << name;
      // A truck copied for a call made ~150 allocations in its frame, a crew of copies ~50.
      EXPECT_LE(s.at("allocs_max").get<double>(), 100) << name;
      continue;
    }
    EXPECT_EQ(s.at("allocs_p99").get<double>(), 0) << name;
    // The quiet situations allocate in no frame at all; the stress scene still may, rarely.
    if (name == "idle" || name == "earning")
      EXPECT_EQ(s.at("allocs_max").get<double>(), 0) << name;
    else
      EXPECT_LT(share, 0.01) << name;
  }
}

TEST(BenchCommand, MissingStressSceneIsAUsageError) {
  ShellRun run = Shell(Quote(FIRETOWN_BINARY) + " bench --frames 3 --stress /nonexistent/stress");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("gen_content.py --stress"), std::string::npos) << run.output;
}

}  // namespace
