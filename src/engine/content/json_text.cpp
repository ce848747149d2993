#include "engine/content/json_text.h"

#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Builds the document like the library's own parser and keeps the JSON path of the value
// being read, so a failure can name it.
class LocatingSax {
 public:
  explicit LocatingSax(json& root) : dom_(root, true) {}

  bool null() { return Value(dom_.null()); }
  bool boolean(bool v) { return Value(dom_.boolean(v)); }
  bool number_integer(json::number_integer_t v) { return Value(dom_.number_integer(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Value(dom_.number_float(v, s)); }
  bool string(json::string_t& v) { return Value(dom_.string(v)); }
  bool binary(json::binary_t& v) { return Value(dom_.binary(v)); }
  bool start_object(std::size_t n) {
    steps_.push_back({false, 0, {}});
    return dom_.start_object(n);
  }
  bool key(json::string_t& k) {
    steps_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    steps_.pop_back();
    return Value(dom_.end_object());
  }
  bool start_array(std::size_t n) {
    steps_.push_back({true, 0, {}});
    return dom_.start_array(n);
  }
  bool end_array() {
    steps_.pop_back();
    return Value(dom_.end_array());
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    failed_ = true;
    position_ = position;
    tokenStart_ = position >= token.size() ? position - token.size() + 1 : 0;
    id_ = e.id;
    what_ = e.what();
    return false;
  }

  bool failed() const { return failed_; }
  std::size_t position() const { return position_; }
  std::size_t tokenStart() const { return tokenStart_; }
  int id() const { return id_; }
  const std::string& what() const { return what_; }
  // "/objects/2/fields/x": the value the reader was at.
  std::string Path() const {
    std::string path;
    for (const Step& s : steps_) {
      path += '/';
      path += s.inArray ? std::to_string(s.index) : s.key;
    }
    return path;
  }

 private:
  struct Step {
    bool inArray;
    size_t index;
    std::string key;
  };
  // A finished value moves an array's index on.
  bool Value(bool ok) {
    if (!steps_.empty() && steps_.back().inArray) ++steps_.back().index;
    return ok;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Step> steps_;
  bool failed_ = false;
  std::size_t position_ = 0;
  std::size_t tokenStart_ = 0;  // where the token being read began (one-based like position_)
  int id_ = 0;
  std::string what_;
};

std::string LineAndColumn(std::string_view text, std::size_t position) {
  // The library's position is one past the last character it read.
  if (position > 0) --position;
  if (position > text.size()) position = text.size();
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < position; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What the library accepts but a reader of this game's files must not: nesting so deep that
// the recursive code after the parse (dumps, comparisons) would run out of stack, and a key
// twice in one object, of which the library silently keeps the last. A scan of the text
// finds both with their line and column; it leaves syntax errors to the parser.
std::optional<JsonTextError> FindStructureProblem(std::string_view text) {
  struct Container {
    bool object;
    bool expectKey;
    std::vector<std::string_view> keys;
  };
  std::vector<Container> open;
  auto place = [&](size_t at) { return LineAndColumn(text, at + 1); };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const size_t start = i;
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      if (i >= text.size()) return std::nullopt;  // the parser words an unclosed string
      if (!open.empty() && open.back().object && open.back().expectKey) {
        const std::string_view key = text.substr(start + 1, i - start - 1);
        for (std::string_view seen : open.back().keys) {
          if (seen == key) return JsonTextError{place(start), "the key \"" + std::string(key) + "\" is given twice in one object"};
        }
        open.back().keys.push_back(key);
        open.back().expectKey = false;
      }
    } else if (c == '{' || c == '[') {
      if (open.size() >= kMaxJsonDepth) {
        return JsonTextError{place(i), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
      }
      open.push_back({c == '{', c == '{', {}});
    } else if (c == '}' || c == ']') {
      if (open.empty()) return std::nullopt;
      open.pop_back();
    } else if (c == ',' && !open.empty() && open.back().object) {
      open.back().expectKey = true;
    }
  }
  return std::nullopt;
}

}  // namespace

JsonText ParseJsonText(std::string_view text) {
  JsonText result;
  if (auto problem = FindStructureProblem(text)) {
    result.error = std::move(problem);
    return result;
  }
  LocatingSax sax(result.doc);
  bool ok = false;
  std::string libraryMessage;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &sax);
  } catch (const json::exception& e) {
    libraryMessage = e.what();
  }
  if (ok && !sax.failed()) return result;
  if (sax.failed() && sax.id() == 406) {
    result.error = JsonTextError{LineAndColumn(text, sax.tokenStart()),
                                 "a number too large at " + (sax.Path().empty() ? "/" : sax.Path()) +
                                     " (expected a finite number)"};
    result.doc = json();
    return result;
  }
  if (sax.failed()) libraryMessage = sax.what();
  // The library words a syntax error itself, with its line and column:
  // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
  std::string place = LineAndColumn(text, sax.position()), message = libraryMessage;
  size_t at = libraryMessage.find(" at line ");
  size_t colon = at == std::string::npos ? std::string::npos : libraryMessage.find(": ", at);
  if (colon != std::string::npos) {
    place = libraryMessage.substr(at + 4, colon - at - 4);
    message = libraryMessage.substr(colon + 2);
  } else if (size_t bracket = libraryMessage.find("] "); bracket != std::string::npos) {
    message = libraryMessage.substr(bracket + 2);
  }
  result.error = JsonTextError{place, message};
  result.doc = json();
  return result;
}

}  // namespace engine
