#pragma once
// Reads JSON text with errors that say where: "line 3, column 5" for text that is not JSON,
// and the line, column and JSON path of a number too large for a double ("1e999"), which the
// JSON library reports with neither. Content files and scripts are read through it.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonTextError {
  std::string place;    // "line 3, column 5"
  std::string message;  // what is wrong, with the JSON path when one is known
};

struct JsonText {
  nlohmann::json doc;
  std::optional<JsonTextError> error;
};

// Also refused, with their place: nesting deeper than kMaxJsonDepth and a key given twice in
// one object.
inline constexpr size_t kMaxJsonDepth = 256;
JsonText ParseJsonText(std::string_view text);

}  // namespace engine
