// `firetown save`: the support tool edits a save through the game's own store code, and every
// write has reached the disk when the command ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"
#include "support/shell.h"

namespace {

ShellRun Save(const std::filesystem::path& file, const std::string& action) {
  return Shell(Quote(FIRETOWN_BINARY) + " save --save " + Quote(file.string()) + " " + action, false);
}

TEST(SaveCommand, SetGetListDeleteThroughTheStore) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  EXPECT_EQ(Save(file, "list").status, 1);  // reading never creates a save
  EXPECT_FALSE(std::filesystem::exists(file));

  EXPECT_EQ(Save(file, "set TotalMoney string 5000").status, 0);
  EXPECT_EQ(Save(file, "set TotalWheel int -3").status, 0);
  EXPECT_EQ(Save(file, "set ValueZoomCamera float 2.5").status, 0);
  {
    // Opened fresh, so only what was flushed is there.
    auto store = engine::SqliteStore::Open(file);
    EXPECT_EQ(store->GetString("TotalMoney", ""), "5000");
    EXPECT_EQ(store->GetInt("TotalWheel", 0), -3);
    EXPECT_EQ(store->GetFloat("ValueZoomCamera", 0), 2.5f);
  }
  EXPECT_EQ(Save(file, "get TotalMoney").output, "5000\n");
  EXPECT_EQ(Save(file, "get Missing").status, 1);
  EXPECT_EQ(Save(file, "list").output,
            "TotalMoney\tstring\t5000\nTotalWheel\tint\t-3\nValueZoomCamera\tfloat\t2.5\n");

  // Bad values are refused and change nothing.
  EXPECT_EQ(Save(file, "set TotalWheel int 12x").status, 2);
  EXPECT_EQ(Save(file, "set ValueZoomCamera float nan").status, 2);
  EXPECT_EQ(Save(file, "set TotalWheel bool 1").status, 2);
  EXPECT_EQ(Save(file, "get TotalWheel").output, "-3\n");

  EXPECT_EQ(Save(file, "delete TotalWheel").status, 0);
  EXPECT_EQ(Save(file, "get TotalWheel").status, 1);
  EXPECT_EQ(Save(file, "delete-all").status, 0);
  EXPECT_EQ(Save(file, "list").output, "");
}

}  // namespace
