// The behaviour every saved-state backend shares, run against each of them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/store/file_store.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"

namespace engine {
namespace {

// Each backend knows how to start the store again after the process died without flushing.
struct MemoryBackend {
  // Keeps everything in memory, so the folder passed to the constructor is ignored. Restart keeps
  // the same store object, whereas the two backends with files replace theirs.
  std::unique_ptr<MemoryStore> store = std::make_unique<MemoryStore>();
  explicit MemoryBackend(const std::filesystem::path&) {}
  void Restart() { store->SimulateCrash(); }
};

struct SqliteBackend {
  std::filesystem::path file;
  std::unique_ptr<SqliteStore> store;
  // file is declared before store and so is set first, which the Open call depends on.
  explicit SqliteBackend(const std::filesystem::path& dir) : file(dir / "save.db"), store(SqliteStore::Open(file)) {}
  void Restart() {
    // The reset has to come first: a plain assignment would open the new store while the old one
    // still held the file.
    store.reset();  // closes without flushing, as a killed process would leave it
    store = SqliteStore::Open(file);
  }
};

// The browser's backend.
struct FileBackend {
  std::filesystem::path file;
  std::unique_ptr<FileStore> store;
  explicit FileBackend(const std::filesystem::path& dir) : file(dir / "save.dat"), store(FileStore::Open(file)) {}
  void Restart() {
    // Drops the pending writes with the old object, so the next Open sees only what was flushed to
    // the file.
    store.reset();
    store = FileStore::Open(file);
  }
};

template <typename Backend>
class StoreBehaviour : public ::testing::Test {
 protected:
  // Declared before backend, which needs the path, and therefore destroyed after it, once the
  // store has let go of its file.
  TempDir dir;
  Backend backend{dir.path()};
  // Call this again after Restart. The SQLite and file backends create a new store there, which
  // leaves earlier references dangling.
  SavedStore& store() { return *backend.store; }
  void Restart() { backend.Restart(); }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, FileBackend>;
// Gives the typed suites readable names in place of index numbers, so the index argument is not
// used.
struct BackendName {
  template <typename Backend>
  static std::string GetName(int) {
    if (std::is_same_v<Backend, FileBackend>) return "File";
    return std::is_same_v<Backend, MemoryBackend> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(StoreBehaviour, Backends, BackendName);

// The fixture is a template base here, so its members are reachable only through this->.
TYPED_TEST(StoreBehaviour, AbsentKeysAnswerTheDefaultSilently) {
  LogCapture log;
  EXPECT_EQ(this->store().GetInt("TotalWheel", 7), 7);
  EXPECT_EQ(this->store().GetFloat("ValueZoomCamera", 1.5f), 1.5f);
  EXPECT_EQ(this->store().GetString("TotalMoney", "10000"), "10000");
  // Asking with a default must not store that default.
  EXPECT_FALSE(this->store().HasKey("TotalMoney"));
  EXPECT_TRUE(log.lines().empty());
}

TYPED_TEST(StoreBehaviour, ValuesRoundTripBeforeAndAfterARestart) {
  // The explicit length keeps the zero byte; without it the string would end after the a.
  const std::string withNul("a\0b", 3);
  SavedStore& store = this->store();
  store.SetInt("min", std::numeric_limits<int32_t>::min());
  store.SetInt("max", std::numeric_limits<int32_t>::max());
  store.SetFloat("zoom", 0.1f);
  // The smallest positive float, which becomes zero if it is rounded or written with too few
  // digits.
  store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store.SetFloat("negative", -12345.678f);
  store.SetString("empty", "");  // present and empty, not absent
  store.SetString("money", "123456789012345678901234567890");
  store.SetString("unicode", "Ch\xC3\xA0o \xF0\x9F\x94\xA5");
  store.SetString("nul", withNul);
  // The first pass reads pending values, then flushes and restarts, so the second reads what was
  // stored. The flush ending the second pass has nothing left to write and must still succeed.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "pending" : "flushed and restarted");
    // Fetched anew in each pass because the restart may have replaced the store that the reference
    // above names.
    SavedStore& now = this->store();
    EXPECT_EQ(now.GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(now.GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(now.GetFloat("zoom", 0), 0.1f);
    EXPECT_EQ(now.GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(now.GetFloat("negative", 0), -12345.678f);
    EXPECT_EQ(now.GetString("empty", "default"), "");
    EXPECT_EQ(now.GetString("money", ""), "123456789012345678901234567890");
    EXPECT_EQ(now.GetString("unicode", ""), "Ch\xC3\xA0o \xF0\x9F\x94\xA5");
    EXPECT_EQ(now.GetString("nul", ""), withNul);
    ASSERT_TRUE(now.Flush());
    this->Restart();
  }
}

TYPED_TEST(StoreBehaviour, AValueOfAnotherTypeAnswersTheDefaultWithOneWarningNamingTheKey) {
  struct Case {
    const char* key;
    ValueType written;
    ValueType read;
    const char* expectedText;
  };
  const Case cases[] = {
      {"TotalGold", ValueType::String, ValueType::Int, "saved value 'TotalGold' is a string, expected int"},
      {"TotalWheel", ValueType::Int, ValueType::String, "saved value 'TotalWheel' is an int, expected string"},
      {"ValueZoomCamera", ValueType::Int, ValueType::Float, "'ValueZoomCamera' is an int, expected float"},
      {"LevelFireman", ValueType::Float, ValueType::Int, "'LevelFireman' is a float, expected int"},
  };
  // The pending round never flushes, so the same keys are written again in the second round and
  // committed there.
  for (bool flushed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (flushed ? " flushed" : " pending"));
      SavedStore& store = this->store();
      // First the old type, then overwritten with another: the last write decides.
      store.SetInt(c.key, 5);
      // Cases written as Int skip both of these lines and keep the 5.
      if (c.written == ValueType::String) store.SetString(c.key, "12");
      if (c.written == ValueType::Float) store.SetFloat(c.key, 2.0f);
      if (flushed) {
        ASSERT_TRUE(store.Flush());
        this->Restart();
      }
      // Created after the write, flush and restart, so the one expected line can only come from
      // the read.
      LogCapture log;
      SavedStore& now = this->store();
      if (c.read == ValueType::Int) {
        EXPECT_EQ(now.GetInt(c.key, -1), -1);
      } else if (c.read == ValueType::Float) {
        EXPECT_EQ(now.GetFloat(c.key, -1.0f), -1.0f);
      } else {
        EXPECT_EQ(now.GetString(c.key, "dflt"), "dflt");
      }
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
      EXPECT_NE(log.lines()[0].text.find(c.expectedText), std::string::npos) << log.lines()[0].text;
      EXPECT_TRUE(now.HasKey(c.key)) << "the stored value is left alone";
    }
  }
}

TYPED_TEST(StoreBehaviour, AStringThatIsNotUtf8AnswersTheDefaultWithOneWarning) {
  // In order: a byte UTF-8 never uses, a lead byte with nothing after it, an overlong form of the
  // slash, the surrogate U+D800, and U+110000, one past the last code point.
  const char* broken[] = {"\xFF", "abc\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
  for (const char* text : broken) {
    // Writing the broken text is accepted; the check happens on reading, both while it is pending
    // and after it was stored.
    this->store().SetString("OldTime", text);
    for (bool flushed : {false, true}) {
      if (flushed) {
        ASSERT_TRUE(this->store().Flush());
        this->Restart();
      }
      // A new capture for each read, so every read has to warn once by itself.
      LogCapture log;
      EXPECT_EQ(this->store().GetString("OldTime", "0"), "0");
      ASSERT_EQ(log.Count(LogLevel::Warning), 1);
      EXPECT_NE(log.lines()[0].text.find("'OldTime' is not valid UTF-8"), std::string::npos);
    }
  }
}

TYPED_TEST(StoreBehaviour, OnlyFlushedWritesSurviveARestart) {
  SavedStore& store = this->store();
  store.SetString("TotalMoney", "500");
  EXPECT_TRUE(store.IsDirty("TotalMoney"));
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.IsDirty("TotalMoney"));
  store.SetString("QuestCity00Current", "3");
  store.SetString("TotalMoney", "900");
  store.SetInt("NumberPlayGame", 2);
  // Sorted by key, not by time of writing: NumberPlayGame was written last and comes first.
  EXPECT_EQ(store.DirtyKeys(), (std::vector<std::string>{"NumberPlayGame", "QuestCity00Current", "TotalMoney"}));
  EXPECT_EQ(store.GetString("TotalMoney", ""), "900");
  // Only the one Flush call counts; the writes after it do not.
  EXPECT_EQ(store.flushCount(), 1);

  this->Restart();
  SavedStore& after = this->store();
  // The pending 900 is lost and the flushed 500 is back.
  EXPECT_EQ(after.GetString("TotalMoney", ""), "500");
  EXPECT_FALSE(after.HasKey("QuestCity00Current"));
  EXPECT_FALSE(after.HasKey("NumberPlayGame"));
  EXPECT_TRUE(after.DirtyKeys().empty());
}

TYPED_TEST(StoreBehaviour, DeleteAllDropsPendingAndStoredKeysAtOnce) {
  SavedStore& store = this->store();
  store.SetInt("TotalWheel", 3);
  ASSERT_TRUE(store.Flush());
  store.SetInt("StarFireman", 2);
  // At this point one key is stored and one is only pending, and both have to go.
  ASSERT_TRUE(store.DeleteAll());
  EXPECT_EQ(store.GetInt("TotalWheel", 0), 0);
  EXPECT_EQ(store.GetInt("StarFireman", 0), 0);
  EXPECT_TRUE(store.List().empty());
  EXPECT_TRUE(store.DirtyKeys().empty());

  this->Restart();  // the reset button quits right after: no flush follows
  EXPECT_TRUE(this->store().List().empty());
  // The store must remain usable after the wipe, with later writes saved as usual.
  this->store().SetInt("TotalWheel", 1);
  ASSERT_TRUE(this->store().Flush());
  this->Restart();
  EXPECT_EQ(this->store().GetInt("TotalWheel", 0), 1);
}

TYPED_TEST(StoreBehaviour, ListMergesPendingChangesInKeyOrder) {
  SavedStore& store = this->store();
  store.SetInt("b", 1);
  store.SetString("d", "gone");
  store.SetFloat("c", 0.5f);
  ASSERT_TRUE(store.Flush());
  // Changes the type as well as the value. The stored b is an int, and the merged list must show
  // the pending string once, not both.
  store.SetString("b", "now a string");
  store.SetInt("a", 2);
  store.DeleteKey("d");
  EXPECT_FALSE(store.HasKey("d"));

  const std::vector<SavedStore::Entry> entries = store.List();
  // Stored are b, c and d; pending are a new a, a changed b and the removal of d. That leaves a, b
  // and c.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].value, StoredValue(int32_t{2}));
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[1].type(), ValueType::String);
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(entries[2].value, StoredValue(0.5f));

  // A delete is a pending change like a write.
  this->Restart();
  // The unflushed delete was lost in the restart, so d is back until a delete is flushed.
  EXPECT_TRUE(this->store().HasKey("d"));
  this->store().DeleteKey("d");
  ASSERT_TRUE(this->store().Flush());
  this->Restart();
  EXPECT_FALSE(this->store().HasKey("d"));
}

}  // namespace
}  // namespace engine
