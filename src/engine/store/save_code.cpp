/*
 * Turns a save into one line of text and back. Encoding serialises the entries, puts the raw size
 * before the compressed bytes, appends a checksum over both and writes the result as base64 behind
 * a version prefix. Decoding peels these layers off in reverse and checks each before the next is
 * used: prefix, alphabet, checksum, size, tokens, then the entries themselves. The two directions
 * must change together, and a change to the layout makes codes already handed out unreadable
 * unless the version number moves with it.
 */
#include "engine/store/save_code.h"

#include <array>
#include <cctype>
#include <cmath>

#include "engine/store/file_store.h"

namespace engine {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// No save comes near this; a code claiming more is not one of ours.
constexpr size_t kMaxRawSize = 16u << 20;
// A copy costs at least two bytes, token and offset, so three is the shortest that saves space.
// The hash in Compress reads exactly this many bytes.
constexpr size_t kMinMatch = 3;
// The token's low seven bits hold the length less kMinMatch, so 0xFF means 127 + 3 = 130 bytes.
constexpr size_t kMaxMatch = 0x7F + kMinMatch;
constexpr size_t kMaxLiterals = 0x80;

// Seven bits a byte, lowest group first, the high bit set while more follow: 300 becomes 0xAC
// 0x02. Zero still takes one byte.
void PutVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// False when the varint runs past the end or past 63 bits.
bool GetVarint(std::string_view bytes, size_t& at, uint64_t& value) {
  value = 0;
  // At most nine bytes are read, so the shift stays at 56 or below; a ninth byte that still asks
  // for more is refused.
  for (int shift = 0; shift < 63; shift += 7) {
    if (at >= bytes.size()) return false;
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// The inverse of kAlphabet, whose order these ranges must follow: 'a' is 26 in both.
int AlphabetIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// placeOffset is the number of characters before `text`, used only to report a fault's place in
// the whole code. cleanTail is handed back so the caller can report it as a checksum fault. For
// example "QQ" and "QR" both decode to the byte 0x41, but "QR" leaves a 1 in the four spare bits.
std::string Base64UrlDecode(std::string_view text, size_t placeOffset, bool& cleanTail) {
  // One character left over holds six bits, too few for a byte, so no encoder output has this
  // length.
  if (text.size() % 4 == 1) throw SaveCodeError("the save code is cut short or has a character too many");
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int value = AlphabetIndex(text[i]);
    if (value < 0) {
      const auto c = static_cast<unsigned char>(text[i]);
      const std::string shown = std::isprint(c) ? std::string("'") + text[i] + "'" : "byte " + std::to_string(c);
      throw SaveCodeError("the save code has a character that does not belong in one (" + shown + " at place " +
                          std::to_string(placeOffset + i + 1) + ")");
    }
    // Bits already written out drift off the top of the buffer; only the lowest `bits`, at most
    // 12, still count.
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // The last character's spare bits are zero in a code we wrote; a change there would
  // otherwise slip past the checksum.
  cleanTail = (buffer & ((1u << bits) - 1)) == 0;
  return out;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  // Built once, on the first call; the language makes this initialisation thread-safe.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t buffer = 0;
  int bits = 0;
  for (char ch : bytes) {
    buffer = (buffer << 8) | static_cast<unsigned char>(ch);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(buffer >> bits) & 0x3F];
    }
  }
  // The two or four bits left are padded with zeros on the right, which is what cleanTail tests
  // for.
  if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
  return out;
}

// Greedy LZ77 over a hash of the next three bytes. Tokens: 0x00-0x7F is a run of (t + 1)
// literal bytes that follow; 0x80-0xFF is a match of (t & 0x7F) + 3 bytes copied from
// (offset + 1) bytes back, the offset following as a varint. A save's keys repeat their
// stems ("BuildingLevel", "Quest...Current"), which is what this catches.
std::string Compress(std::string_view bytes) {
  std::string out;
  // Each slot keeps the latest position whose three bytes hashed there, or -1.
  std::vector<int64_t> last(1 << 14, -1);
  auto hash = [&](size_t i) {
    const uint32_t v = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2])) << 16;
    // The top 14 bits of the 32-bit product index the table of 1 << 14 slots, so this shift and
    // that size must change together.
    return (v * 2654435761u) >> 18;
  };
  size_t literalStart = 0;
  auto flushLiterals = [&](size_t end) {
    // Long runs are split: 300 literals go out as 128, 128 and 44.
    while (literalStart < end) {
      const size_t run = std::min(kMaxLiterals, end - literalStart);
      out += static_cast<char>(run - 1);
      out.append(bytes.substr(literalStart, run));
      literalStart += run;
    }
  };
  size_t i = 0;
  while (i + kMinMatch <= bytes.size()) {
    const uint32_t h = hash(i);
    const int64_t candidate = last[h];
    last[h] = static_cast<int64_t>(i);
    size_t length = 0;
    if (candidate >= 0) {
      // Different bytes can share a slot, so the match is compared byte by byte. It may run past i
      // into the bytes being matched: "aaaaaa" becomes one literal 'a' and a copy of five from one
      // byte back (0x82 0x00).
      const auto from = static_cast<size_t>(candidate);
      while (length < kMaxMatch && i + length < bytes.size() && bytes[from + length] == bytes[i + length]) ++length;
    }
    if (length < kMinMatch) {
      ++i;
      continue;
    }
    // Waiting literals come before the match in the input, so they must be written before its
    // token.
    flushLiterals(i);
    out += static_cast<char>(0x80 | (length - kMinMatch));
    PutVarint(out, i - static_cast<size_t>(candidate) - 1);
    // Positions inside the match are recorded too, so later text can match from there; the bound
    // keeps the hash within the input.
    for (size_t k = 1; k < length && i + k + kMinMatch <= bytes.size(); ++k) last[hash(i + k)] = static_cast<int64_t>(i + k);
    i += length;
    literalStart = i;
  }
  // Also writes the last bytes, which are too few to hash.
  flushLiterals(bytes.size());
  return out;
}

std::string Decompress(std::string_view packed, size_t expectedSize) {
  auto damaged = [](const std::string& what) { return SaveCodeError("the save code is damaged: " + what); };
  std::string out;
  out.reserve(expectedSize);
  size_t at = 0;
  while (at < packed.size()) {
    const auto token = static_cast<unsigned char>(packed[at++]);
    if (token < 0x80) {
      const size_t run = token + 1u;
      if (packed.size() - at < run) throw damaged("a literal run goes past its end");
      if (out.size() + run > expectedSize) throw damaged("it unpacks to more than it says");
      out.append(packed.substr(at, run));
      at += run;
      continue;
    }
    const size_t length = (token & 0x7Fu) + kMinMatch;
    uint64_t offset = 0;
    if (!GetVarint(packed, at, offset)) throw damaged("a copy has no distance");
    // The stored offset is one less than the distance. With 5 bytes out, 4 reaches the first byte
    // and 5 would fall before it; with none out, every copy is refused.
    if (offset >= out.size()) throw damaged("a copy reaches before the start");
    if (out.size() + length > expectedSize) throw damaged("it unpacks to more than it says");
    const size_t from = out.size() - static_cast<size_t>(offset) - 1;
    for (size_t k = 0; k < length; ++k) out += out[from + k];  // may overlap itself, byte by byte
  }
  if (out.size() != expectedSize) throw damaged("it unpacks to less than it says");
  return out;
}

std::string EncodeSaveCode(const SaveEntries& entries) {
  const std::string raw = FileStore::Serialise(entries);
  std::string packed;
  PutVarint(packed, raw.size());
  packed += Compress(raw);
  // Taken before its own four bytes are appended, low byte first; the decoder relies on both.
  const uint32_t crc = Crc32(packed);
  for (int k = 0; k < 4; ++k) packed += static_cast<char>((crc >> (8 * k)) & 0xFF);
  return "FT" + std::to_string(kSaveCodeVersion) + "_" + Base64UrlEncode(packed);
}

std::string EncodeSaveCode(const std::vector<SavedStore::Entry>& entries) {
  SaveEntries map;
  for (const auto& entry : entries) map.emplace(entry.key, entry.value);
  return EncodeSaveCode(map);
}

SaveEntries DecodeSaveCode(std::string_view pasted) {
  std::string code;
  for (char c : pasted) {
    if (!std::isspace(static_cast<unsigned char>(c))) code += c;
  }
  if (code.empty()) throw SaveCodeError("the save code is empty");
  const std::string expected = "FT" + std::to_string(kSaveCodeVersion) + "_";
  // Starts after "FT" and takes ten digits at most, so stoll below cannot overflow; an eleventh
  // digit fails the test for '_'.
  size_t digitsEnd = 2;
  while (digitsEnd < code.size() && digitsEnd < 12 && std::isdigit(static_cast<unsigned char>(code[digitsEnd]))) ++digitsEnd;
  if (code.rfind("FT", 0) != 0 || digitsEnd == 2 || digitsEnd >= code.size() || code[digitsEnd] != '_') {
    throw SaveCodeError("this is not a Firetown save code (a code starts with " + expected + ")");
  }
  const long long version = std::stoll(code.substr(2, digitsEnd - 2));
  if (version != kSaveCodeVersion) {
    throw SaveCodeError("the save code is format version " + std::to_string(version) + ", this game reads version " +
                        std::to_string(kSaveCodeVersion) +
                        (version > kSaveCodeVersion ? " (it comes from a newer version of the game)" : ""));
  }
  bool cleanTail = true;
  const std::string packed = Base64UrlDecode(std::string_view(code).substr(digitsEnd + 1), digitsEnd + 1, cleanTail);
  // The least possible is one size byte and four of checksum.
  if (packed.size() < 5) throw SaveCodeError("the save code is cut short");
  const std::string_view body(packed.data(), packed.size() - 4);
  uint32_t stored = 0;
  for (int k = 0; k < 4; ++k) stored |= static_cast<uint32_t>(static_cast<unsigned char>(packed[body.size() + k])) << (8 * k);
  if (!cleanTail || Crc32(body) != stored) {
    throw SaveCodeError("the save code is damaged: its checksum does not match (a character was changed, lost or added)");
  }
  size_t at = 0;
  uint64_t rawSize = 0;
  // The limit must be tested before Decompress, which reserves the claimed size at once.
  if (!GetVarint(body, at, rawSize) || rawSize > kMaxRawSize) throw SaveCodeError("the save code is damaged: no size");
  const std::string raw = Decompress(body.substr(at), static_cast<size_t>(rawSize));
  SaveEntries entries;
  // Parser faults are rethrown so that callers meet them as SaveCodeError too.
  try {
    entries = FileStore::Parse(raw);
  } catch (const StoreError& e) {
    throw SaveCodeError(std::string("the save code holds no readable save: ") + e.what());
  }
  // What the game could never have written is refused here, as `save set` refuses it: a key
  // that is not text would break every later dump, a float that is not finite every sum.
  size_t index = 0;
  for (const auto& [key, value] : entries) {
    ++index;
    if (key.empty() || !IsValidUtf8(key)) {
      throw SaveCodeError("the save code holds a key that is not text (key " + std::to_string(index) + " of " +
                          std::to_string(entries.size()) + ")");
    }
    // The key can be quoted here because it has just passed the text test; above, only its number
    // is given.
    if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
      throw SaveCodeError("the save code holds a value that is not a finite number (\"" + key + "\")");
    }
  }
  return entries;
}

}  // namespace engine
