#pragma once
// The save code: a whole save packed into one line of text that a player can paste on
// another device. Every key with its type and exact value goes in (floats by their bits),
// so importing a code reproduces the save exactly.
//
// Form: "FT" <format version> "_" <data>, where data is the URL-safe base64 alphabet
// (A-Z a-z 0-9 - _, no padding) over
//   <raw size, LEB128> <raw bytes compressed by a small LZ77> <CRC-32 of all before, 4 bytes LE>
// and the raw bytes are the browser save file's own layout (FileStore::Serialise). The
// checksum covers the packed bytes, so a changed, lost or added character is refused before
// anything is unpacked. Whitespace anywhere in a pasted code is ignored (chat apps wrap
// long lines).
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.h"

namespace engine {

// A code that cannot be read; what() says what is wrong with it, in words for the player.
class SaveCodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kSaveCodeVersion = 1;

std::string EncodeSaveCode(const SaveEntries& entries);
std::string EncodeSaveCode(const std::vector<SavedStore::Entry>& entries);
// Throws SaveCodeError naming the fault.
SaveEntries DecodeSaveCode(std::string_view code);

// The pieces, exposed for tests.
std::string Base64UrlEncode(std::string_view bytes);
std::string Compress(std::string_view bytes);
// Throws SaveCodeError when the stream is malformed or would unpack to more than `limit`.
std::string Decompress(std::string_view packed, size_t expectedSize);
uint32_t Crc32(std::string_view bytes);

}  // namespace engine
