#pragma once
// Runs SQL on a save file with SQLite itself, the way a foreign program would (to damage a
// save or to make it refuse writes).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

inline void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}
