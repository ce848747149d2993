// The save code: a whole save in one pasteable line. What matters is that every key comes
// back exactly, that any damage is refused with a reason, and that a hostile code cannot
// make the unpacker run off its buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/store/save_code.h"

namespace engine {
namespace {

uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// A save like the game writes, with the values that are easy to get wrong.
SaveEntries AwkwardSave() {
  SaveEntries entries;
  entries["TotalMoney"] = std::string("123456789012345678901234567890");
  entries["TotalWheel"] = int32_t{std::numeric_limits<int32_t>::min()};
  entries["LevelFireman"] = int32_t{std::numeric_limits<int32_t>::max()};
  entries["IndexFireman3"] = std::string("");
  entries["ValueZoomCamera"] = -0.0f;
  entries["PointXLevelMap0"] = std::numeric_limits<float>::denorm_min();
  entries["PointZLevelMap0"] = 0.1f;
  entries["Note"] = std::string("line one\nline \"two\"\t\xC3\xA9 \xF0\x9F\x94\xA5");
  for (int i = 0; i < 40; ++i) {
    entries["BuildingLevel" + std::to_string(i)] = int32_t{i * 7};
    entries["QuestCity0" + std::to_string(i) + "Current"] = std::to_string(i * 1000);
  }
  return entries;
}

TEST(SaveCode, EveryKeyTypeAndValueComesBackExactly) {
  const SaveEntries original = AwkwardSave();
  const std::string code = EncodeSaveCode(original);
  EXPECT_EQ(code.rfind("FT1_", 0), 0u);
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos)
      << "one line in a URL-safe alphabet";
  const SaveEntries back = DecodeSaveCode(code);
  ASSERT_EQ(back.size(), original.size());
  for (const auto& [key, value] : original) {
    auto it = back.find(key);
    ASSERT_NE(it, back.end()) << key;
    ASSERT_EQ(it->second.index(), value.index()) << key;
    if (const auto* f = std::get_if<float>(&value)) {
      EXPECT_EQ(Bits(std::get<float>(it->second)), Bits(*f)) << key << " keeps its exact bits";
    } else {
      EXPECT_EQ(it->second, value) << key;
    }
  }
  // The key stems repeat, so the code is much shorter than the raw save would be in base64.
  EXPECT_LT(code.size(), 1500u);
  EXPECT_EQ(DecodeSaveCode(EncodeSaveCode(SaveEntries{})).size(), 0u);
}

TEST(SaveCode, AnyOneCharacterChangedIsRefused) {
  const std::string code = EncodeSaveCode(AwkwardSave());
  for (size_t at = 0; at < code.size(); ++at) {
    for (char replacement : {'A', '-', 'z'}) {
      if (code[at] == replacement) continue;
      std::string changed = code;
      changed[at] = replacement;
      EXPECT_THROW(DecodeSaveCode(changed), SaveCodeError) << "character " << at << " changed to " << replacement;
    }
  }
}

TEST(SaveCode, RefusalsSayWhatIsWrong) {
  const std::string code = EncodeSaveCode(AwkwardSave());
  struct Case {
    std::string code;
    std::string says;
  };
  const Case cases[] = {
      {"", "empty"},
      {"   \n", "empty"},
      {"hello, this is my town", "not a Firetown save code"},
      {"FT_" + code.substr(4), "not a Firetown save code"},
      {"FT2_" + code.substr(4), "format version 2, this game reads version 1 (it comes from a newer version"},
      {code.substr(0, 20) + "%" + code.substr(21), "'%' at place 21"},
      {code.substr(0, code.size() - 4), "checksum does not match"},
      {code.substr(0, 6), "cut short"},
      {code + "AAAA", "checksum does not match"},
  };
  for (const Case& c : cases) {
    try {
      DecodeSaveCode(c.code);
      ADD_FAILURE() << "accepted: " << c.code.substr(0, 40);
    } catch (const SaveCodeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(SaveCode, APastedCodeMayBeWrappedOrPadded) {
  const SaveEntries original = AwkwardSave();
  std::string code = EncodeSaveCode(original);
  std::string wrapped = "  ";
  for (size_t i = 0; i < code.size(); i += 60) wrapped += code.substr(i, 60) + "\r\n";
  EXPECT_EQ(DecodeSaveCode(wrapped), original);
}

TEST(SaveCode, TheUnpackerRoundTripsAndRefusesStreamsThatReachOutside) {
  std::mt19937 random(7);
  for (size_t size : {0u, 1u, 2u, 3u, 200u, 5000u}) {
    std::string repetitive, noise;
    for (size_t i = 0; i < size; ++i) {
      repetitive += "BuildingLevel"[i % 13];
      noise += static_cast<char>(random() & 0xFF);
    }
    for (const std::string& data : {repetitive, noise}) {
      EXPECT_EQ(Decompress(Compress(data), data.size()), data) << size;
    }
  }
  // A copy before the first byte, a literal run past the end, more than announced.
  EXPECT_THROW(Decompress(std::string("\x80\x05", 2), 10), SaveCodeError);
  EXPECT_THROW(Decompress(std::string("\x05" "ab", 3), 6), SaveCodeError);
  EXPECT_THROW(Decompress(std::string("\x00" "a" "\xFF\x00", 4), 20), SaveCodeError);
  EXPECT_THROW(Decompress(std::string("\x01" "ab", 3), 1), SaveCodeError);
}

}  // namespace
}  // namespace engine
