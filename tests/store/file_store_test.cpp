// The browser's one-file store: what is on disk after each flush, and what it refuses.
#include "engine/store/file_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "store/temp_dir.h"
#include "support/read_file.h"

namespace engine {
namespace {

TEST(FileStore, ValuesOfEveryKindSurviveAReopenExactly) {
  TempDir dir;
  const auto file = dir.path() / "nested" / "save.dat";
  // This value imitates the file's own syntax: a line like a record header, a zero byte and a
  // false end line. It comes back whole only if the reader goes by the stored lengths and does not
  // search for line breaks. The 17 is the length of the first literal.
  const std::string awkward = std::string("line\nbreak s 3 4\n", 17) + std::string(1, '\0') + "end 0\n";
  {
    auto store = FileStore::Open(file);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    store->SetInt("money", -2147483647 - 1);
    store->SetFloat("volume", 0.1f);
    store->SetString("name", awkward);
    store->SetString("key with\nnewline", "");
    ASSERT_TRUE(store->Flush());
  }
  auto store = FileStore::Open(file);
  EXPECT_EQ(store->GetInt("money", 0), -2147483647 - 1);
  EXPECT_EQ(store->GetFloat("volume", 0), 0.1f);
  EXPECT_EQ(store->GetString("name", ""), awkward);
  EXPECT_TRUE(store->HasKey("key with\nnewline"));
  // A flush goes through this temporary file, and a successful one must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "nested" / "save.dat.tmp"));
}

TEST(FileStore, TheHookRunsAfterEachCommitThatReachedTheFile) {
  TempDir dir;
  const auto file = dir.path() / "save.dat";
  int synced = 0;
  std::string seenOnDisk;
  auto store = FileStore::Open(file, [&] {
    ++synced;
    seenOnDisk = ReadFile(file);
  });
  store->SetInt("a", 1);
  EXPECT_EQ(synced, 0);  // a write alone is not on disk yet
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(synced, 1);
  EXPECT_EQ(FileStore::Parse(seenOnDisk).at("a"), StoredValue(int32_t{1}));
  ASSERT_TRUE(store->DeleteAll());
  EXPECT_EQ(synced, 2);
  EXPECT_TRUE(FileStore::Parse(ReadFile(file)).empty());
}

TEST(FileStore, AFailedWriteKeepsTheOldFileAndTheChangesPending) {
  TempDir dir;
  const auto file = dir.path() / "save.dat";
  auto store = FileStore::Open(file);
  store->SetInt("level", 1);
  ASSERT_TRUE(store->Flush());
  const std::string before = ReadFile(file);
  // A directory where the temporary must go makes the write fail.
  std::filesystem::create_directory(dir.path() / "save.dat.tmp");
  store->SetInt("level", 2);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(store->GetInt("level", 0), 2);
  EXPECT_TRUE(store->IsDirty("level"));
  std::filesystem::remove(dir.path() / "save.dat.tmp");
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(FileStore::Open(file)->GetInt("level", 0), 2);
}

TEST(FileStore, ADamagedFileIsRefusedAndLeftAsItWas) {
  std::map<std::string, StoredValue, std::less<>> one{{"money", int32_t{5}}};
  const std::string good = FileStore::Serialise(one);
  const std::string damaged[] = {
      "",                                          // empty, not a save
      "something else\n",                          // another file
      good.substr(0, good.size() - 3),             // cut short
      good.substr(0, good.find("end")),            // the end line lost
      good + "x",                                  // bytes after the end
      "firetown-save 1\ni 5 2\nmoneyxy\nend 1\n",  // an int that is not one
      "firetown-save 1\nf 1 8\nvzzzzzzzz\nend 1\n",
      "firetown-save 1\nq 1 1\nkv\nend 1\n",       // an unknown type
      "firetown-save 1\ni 1 1\nk1\ni 1 1\nk2\nend 2\n",  // a key twice
      "firetown-save 1\ni 1 11\nk99999999999\nend 1\n",  // beyond 32 bits
  };
  TempDir dir;
  const auto file = dir.path() / "save.dat";
  for (const auto& bytes : damaged) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_THROW(FileStore::Open(file), StoreError) << bytes;
    EXPECT_EQ(ReadFile(file), bytes);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
  EXPECT_EQ(FileStore::Open(file)->GetInt("money", 0), 5);
}

}  // namespace
}  // namespace engine
