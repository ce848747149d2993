/*
 * Builds a scene in a World from JSON files and reports every problem it notices with its file and
 * place instead of stopping at the first. LoadScene parses the files, possibly on several threads,
 * then one Loader builds objects and applies patches file by file in a fixed order. FieldReader,
 * driven by a component's own reflection, writes plain values at once but only notes references,
 * since their targets may not exist yet. After the last file ResolveReferences sets those pointers
 * through RefSetter, and CheckHandlers, which needs them set, inspects buttons and sliders.
 * Errors, noted references and source places gather in the Loader, and a result with errors has
 * the objects it created destroyed again.
 */
#include "engine/content/loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/json_text.h"
#include "engine/file_bytes.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

namespace {

using nlohmann::json;

// The place of a value inside a component: field names, and list indices as digits.
using FieldPath = std::vector<std::string>;

// Compares whole steps, not characters, so {"slots", "1"} is no prefix of {"slots", "10"}. A path
// counts as a prefix of itself. The size test comes first because std::equal would otherwise read
// past the end of a shorter path.
bool StartsWith(const FieldPath& path, const FieldPath& prefix) {
  return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// JSON pointer escaping, so a key holding '/' or '~' still names one step.
std::string PointerStep(std::string_view key) {
  // Each source character is escaped once, so the '~' written for a '/' is not escaped again:
  // "a/b~c" becomes "a~1b~0c".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What a JSON value is, for "expected X, got Y" messages.
std::string Describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::string: {
      std::string s = v.get<std::string>();
      // 37 bytes plus the three dots make 40, so a shortened string is never longer than the
      // longest one shown whole.
      if (s.size() > 40) s = s.substr(0, 37) + "...";
      return "the string " + Quote(s);
    }
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "the number " + v.dump();
    case json::value_t::array:
      return "an array of " + std::to_string(v.size());
    case json::value_t::object:
      return "an object";
    // Left are the library's binary and discarded kinds, which parsing JSON text does not put into
    // a document.
    default:
      return "an unreadable value";
  }
}

std::string JoinNames(std::span<const std::string_view> names) {
  std::string out;
  for (auto n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}
std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Levenshtein distance that ignores case, kept in one row rather than a full table. "Buton" to
// "Button" costs 1 (one insertion) and "text" to "Text" costs 0. With an empty a the result is the
// length of b, from the first fill of the row.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // At this point row[j] still belongs to the previous row, row[j - 1] already to the current
      // one, and diagonal holds the previous row's j - 1 value. That one must be saved before the
      // overwrite, or a substitution would be priced from the wrong cell.
      size_t above = row[j];
      bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// " (not registered; did you mean "Text"?)" for a misspelt component type name.
std::string UnknownTypeHint(const std::string& type) {
  std::string best;
  // The limit is one more than the largest distance accepted, since the test below is a strict
  // less-than. A 3-letter name gives max(2, 1) + 1 = 3, so up to 2 edits are forgiven; a 12-letter
  // one gives 5, so up to 4. On a tie the name listed first stays.
  size_t bestDistance = std::max<size_t>(2, type.size() / 3) + 1;
  for (const std::string& name : ComponentRegistry::Names()) {
    size_t d = EditDistance(type, name);
    if (d < bestDistance) {
      bestDistance = d;
      best = name;
    }
  }
  return best.empty() ? " (not registered)" : " (not registered; did you mean \"" + best + "\"?)";
}

// Gives each amount one spelling: "0" and "1500" pass, while "", "007", "-5" and "1.5" do not. The
// empty check matters because all_of is true for an empty range.
bool IsCanonicalMoney(const std::string& s) {
  if (s.empty()) return false;
  if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  return s.size() == 1 || s[0] != '0';
}

// Integers and fractions both count as numbers; booleans and numeric strings such as "1.5" do not
// and give nullopt, leaving the caller to word the error.
std::optional<float> Number(const json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return static_cast<float>(d);
}

// n numbers; nullopt when v is not an array of exactly n numbers.
std::optional<std::vector<float>> Numbers(const json& v, size_t n) {
  if (!v.is_array() || v.size() != n) return std::nullopt;
  std::vector<float> out;
  for (const auto& e : v) {
    auto f = Number(e);
    if (!f) return std::nullopt;
    out.push_back(*f);
  }
  return out;
}

// -1 marks a character that is no hex digit; callers must test for it before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Both spellings end as channels in 0..1, with alpha 1 when it is left out. "#FF8000" gives
// 255/255 = 1, 128/255 = about 0.502 and 0; [1, 0.5, 0] gives those numbers as they are. An array
// channel outside 0..1 is refused, not clamped.
std::optional<Color> ParseColor(const json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // The length test also guards what follows: s[0] exists, and with 7 or 9 characters the pairs
    // starting at 1, 3, 5 and perhaps 7 are all complete, so s[i + 1] stays in range.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    auto n = Numbers(v, v.size());
    if (!n) return std::nullopt;
    for (float f : *n)
      if (f < 0 || f > 1) return std::nullopt;
    return Color{(*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1.0f};
  }
  return std::nullopt;
}

// There are three outcomes: a missing file leaves exists false with no error, an unreadable or
// malformed one has exists true with an error, and a good one carries the document. The path is
// what gets opened; file is only the name shown in messages. For malformed text the error's place
// is a line and column instead of a JSON path.
ContentFile ReadJsonFile(const std::filesystem::path& path, const std::string& file) {
  ContentFile result;
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(path, ec)) return result;
  result.exists = true;
  std::string text;
  if (!ReadWholeFile(path, text)) {
    result.error = ContentError{file, "", "cannot be read"};
    return result;
  }
  JsonText parsed = ParseJsonText(text);
  if (parsed.error) {
    result.error = ContentError{file, parsed.error->place, "not valid JSON: " + parsed.error->message};
  } else {
    result.doc = std::move(parsed.doc);
  }
  return result;
}

// A template copy: references that lead into `from` lead into `to` instead.
struct Remap {
  // Weak handles, because either object may be gone by the time references are resolved; Remapped
  // passes over a pair with a dead end.
  Weak<Object> from;
  Weak<Object> to;
};

// A reference noted while reading, set once every object exists.
struct PendingRef {
  // The field path leads RefSetter to the slot to write, while file and jsonPath serve only
  // messages. They are stored here because the loader has moved on to other files by the time the
  // reference is resolved.
  FieldPath field;
  std::string target;  // "PATH" or (component references) "PATH#Type"
  bool isComponent = false;
  ComponentType type{};  // what a component reference field accepts
  std::string file;
  std::string jsonPath;
  std::vector<Remap> remaps;  // innermost template first
  bool report = true;         // false on copies: the template's own entry reports problems
};

// The references noted for one component. The handle is weak so that ResolveReferences can pass
// over a component that no longer exists.
struct Owner {
  Weak<Component> component;
  std::vector<PendingRef> refs;
};

class Loader;

// Walks a component's reflected fields alongside a JSON object and sets them.
class FieldReader : public Reflector {
 public:
  FieldReader(Loader& loader, Component& component, const json& fields, std::string jsonPath, std::string typeName);
  // Reports keys no field took.
  void Finish();

  void Visit(const char* name, int32_t& value) override;
  void Visit(const char* name, int64_t& value) override;
  void Visit(const char* name, float& value) override;
  void Visit(const char* name, bool& value) override;
  void Visit(const char* name, std::string& value) override;
  void Visit(const char* name, Vec2& value) override;
  void Visit(const char* name, Vec3& value) override;
  void Visit(const char* name, Quat& value) override;
  void Visit(const char* name, Color& value) override;
  void Money(const char* name, std::string& value) override;
  void Enum(const char* name, int& value, std::span<const std::string_view> names) override;
  void ObjectRef(const char* name, Object*& ref) override;
  void ComponentRef(const char* name, Component*& ref, const ComponentType& type) override;
  bool BeginList(const char* name, size_t& count) override;
  void EndList() override;
  bool BeginRecord(const char* name) override;
  void EndRecord() override;

 private:
  // One open container: the "fields" object at the bottom, then each list or record entered from
  // it. Lists use next and objects use visited. The value pointer leads into the parsed document,
  // which must therefore outlive the reader.
  struct Frame {
    const json* value;
    bool isList;
    size_t next = 0;
    std::vector<std::string> visited;
    std::string jsonPath;
    FieldPath field;
    std::string what;  // "Button" or "the record \"home\"", for unknown-key messages
  };
  // The JSON value for the field `name` of the innermost container (nullptr when absent);
  // sets the field's paths.
  const json* Enter(const char* name);
  void Error(const std::string& message);
  void ReportUnknownKeys(const Frame& frame);
  // Shared by both kinds of reference. refSlot must point to a Component* when isComponent is true
  // and to an Object* otherwise, since it is cast back on that flag alone; type may be null only
  // for object references.
  void Ref(const char* name, bool isComponent, const ComponentType* type, void* refSlot);

  Loader& loader_;
  Component& component_;
  std::vector<Frame> frames_;
  // The JSON path and the field path of the field being read, made only when needed: most
  // fields are read without an error or a reference, and a start reads thousands.
  std::string HerePath() const { return frames_.back().jsonPath + "/" + PointerStep(hereStep_); }
  FieldPath HereField() const {
    FieldPath path = frames_.back().field;
    path.push_back(hereStep_);
    return path;
  }
  std::string hereStep_;  // its last step, in the innermost container
};

// Sets the one reference at `target` in a component, leaving everything else alone. Lists
// are walked by index like the reader does; only those on the way to the target are entered.
class RefSetter : public Reflector {
 public:
  // The target path is kept by reference, so it must live as long as the setter. A setter serves
  // one walk of one component, because its list counters start at zero.
  RefSetter(const FieldPath& target, Object* object, Component* component)
      : target_(target), object_(object), component_(component) {}

  void ObjectRef(const char* name, Object*& ref) override {
    // Step is also true for a mere prefix of the target, so the lengths must match as well. It
    // pushes a step even when it returns false, which is why Pop runs either way.
    if (Step(name) && path_.size() == target_.size()) {
      ref = object_;
    }
    Pop();
  }
  void ComponentRef(const char* name, Component*& ref, const ComponentType& type) override {
    if (Step(name) && path_.size() == target_.size() && type.accepts(component_)) {
      ref = component_;
    }
    Pop();
  }
  bool BeginList(const char* name, size_t&) override { return Open(name, true); }
  void EndList() override { Close(); }
  bool BeginRecord(const char* name) override { return Open(name, false); }
  void EndRecord() override { Close(); }

 private:
  // Pushes the step for `name`; true when the path so far still leads to the target.
  bool Step(const char* name) {
    // For the target {"handlers", "2", "target"}, the list "handlers" matches at depth 1. Its
    // records 0 and 1 do not match and are skipped, though each uses up an index; record 2 is
    // entered, and "target" completes the path at length 3.
    std::string step = name;
    // The depth comparison tells an item directly in the list from a field of a record inside it:
    // only the former is named by its index. The counter must move for unmatched items too, or
    // later ones would get the wrong number.
    if (!lists_.empty() && lists_.back().first == path_.size()) step = std::to_string(lists_.back().second++);
    path_.push_back(step);
    return path_.size() <= target_.size() && std::equal(path_.begin(), path_.end(), target_.begin());
  }
  void Pop() { path_.pop_back(); }
  bool Open(const char* name, bool list) {
    // A container at the target's full length is not entered either, as the reference itself must
    // be the last step. A refused container takes its step back here, so the reflection code must
    // call the matching End only after a true Begin.
    if (!Step(name) || path_.size() >= target_.size()) {
      Pop();
      return false;
    }
    if (list) lists_.emplace_back(path_.size(), 0);
    opened_.push_back(list);
    return true;
  }
  void Close() {
    // opened_ remembers whether the innermost container was a list, because only lists pushed a
    // counter that has to go.
    if (opened_.back()) lists_.pop_back();
    opened_.pop_back();
    Pop();
  }

  const FieldPath& target_;
  Object* object_;
  Component* component_;
  FieldPath path_;
  std::vector<std::pair<size_t, size_t>> lists_;  // (depth of the list, next index)
  std::vector<bool> opened_;
};

class Loader {
 public:
  Loader(World& world, std::vector<ContentError>& errors, bool keepPlaces)
      : world_(world), errors_(errors), keepPlaces_(keepPlaces) {}
  bool keepsPlaces() const { return keepPlaces_; }

  void LoadFile(ContentFile read, const std::string& file, bool patchesOnly);
  void ResolveReferences();
  void CheckHandlers();
  void DestroyCreated();

  // Takes the file name from file_, so each phase must point file_ at the right file before it
  // reports anything.
  void Error(const std::string& jsonPath, const std::string& message) { errors_.push_back({file_, jsonPath, message}); }

  // ---- noted references ----
  void Note(Component& owner, PendingRef ref) { OwnerOf(owner).refs.push_back(std::move(ref)); }
  // A field set by an entry replaces what a template copy brought along for it.
  void Forget(Component& owner, const FieldPath& prefix) {
    // Matching by prefix lets a new list drop everything noted inside the old one: setting
    // "handlers" removes "handlers/0/target" and "handlers/1/target". Left in place, those would
    // later be written into the new items.
    auto it = ownerIndex_.find(&owner);
    if (it == ownerIndex_.end()) return;
    auto& refs = owners_[it->second].refs;
    refs.erase(
        std::remove_if(refs.begin(), refs.end(), [&](const PendingRef& r) { return StartsWith(r.field, prefix); }),
        refs.end());
  }
  const std::string& file() const { return file_; }
  void NoteFieldPlace(const Component& c, const std::string& field, const std::string& jp) {
    // Overwrites an earlier place, so the field is traced to the entry that set it last, which may
    // be a patch.
    fieldPlaces_[{&c, field}] = {file_, jp};
  }

 private:
  Owner& OwnerOf(Component& c) {
    // The index offered is the one the new owner will get from push_back, and it is ignored when
    // the component is already known. The returned reference is good only until another owner is
    // added, as the vector may then move its elements.
    auto [it, added] = ownerIndex_.emplace(&c, owners_.size());
    if (added) owners_.push_back({&c, {}});
    return owners_[it->second];
  }
  Object* BuildObject(const json& entry, Object* parent, const std::string& jp);
  void BuildComponent(const json& entry, Object& object, bool fromTemplate, const std::string& jp);
  void ApplyPatch(const json& entry, const std::string& jp);
  void ReadFields(Component& component, const json& fields, const std::string& jp);
  void CopyTemplateRefs(const Object& templ, Object& copy, const Remap& remap);
  // The object `path` names after the copies' remaps, or nullptr.
  Object* Remapped(Object* found, const std::vector<Remap>& remaps);
  bool CheckKeys(const json& entry, std::initializer_list<std::string_view> allowed, const std::string& jp);

  World& world_;
  std::vector<ContentError>& errors_;
  bool keepPlaces_;  // the places of objects and fields, for checks on the built scene
  std::string file_;
  bool unreadable_ = false;            // a file was not valid JSON: what it defines is missing
  std::vector<Weak<Object>> created_;  // top-level objects of this load
  std::vector<Owner> owners_;          // in the order their first reference was noted
  std::unordered_map<const Component*, size_t> ownerIndex_;
  // Where each component's fields were last set, for errors found after reading.
  std::unordered_map<const Component*, std::pair<std::string, std::string>> fieldsAt_;
  // References that could not be set, including those that failed silently. CheckHandlers consults
  // it so that one bad target does not cause a second message.
  std::set<std::pair<const Component*, FieldPath>> failedRefs_;
  std::set<const Component*> fieldsSet_;  // components whose fieldsAt_ is a "fields" object
  std::unordered_map<const Object*, ContentPlace> objectPlaces_;
  std::map<std::pair<const Component*, std::string>, ContentPlace> fieldPlaces_;

 public:
  // Moves the maps out, so it belongs at the very end, after all checks that look places up.
  void TakePlaces(LoadResult& result) {
    result.objectPlaces = std::move(objectPlaces_);
    result.fieldPlaces = std::move(fieldPlaces_);
    for (auto& [component, place] : fieldsAt_) result.componentPlaces[component] = {place.first, place.second};
  }
  bool FieldsSet(const Component* c) const { return fieldsSet_.count(c) > 0; }
};

// ---- FieldReader -------------------------------------------------------------------------

FieldReader::FieldReader(Loader& loader, Component& component, const json& fields, std::string jsonPath,
                         std::string typeName)
    : loader_(loader), component_(component) {
  // The bottom frame has an empty field path and stays for the reader's whole life; Finish relies
  // on finding it at the front.
  frames_.push_back({&fields, false, 0, {}, std::move(jsonPath), {}, std::move(typeName)});
}

// A null result means the JSON does not give the field, and the callers then leave the component's
// current value alone. That is how defaults survive, and how an instance keeps the template values
// it does not mention. A JSON null is different: it is returned as a value and judged by each
// field kind.
const json* FieldReader::Enter(const char* name) {
  Frame& f = frames_.back();
  std::string step;
  const json* value = nullptr;
  if (f.isList) {
    // Items are taken in call order and the name is ignored, so every item visited must pass
    // through here exactly once to keep indices and values in step.
    size_t index = f.next++;
    step = std::to_string(index);
    if (index < f.value->size()) value = &(*f.value)[index];
  } else {
    step = name;
    // Recorded even when the key is absent, because this list also supplies the field names
    // offered in the unknown-key message.
    f.visited.push_back(step);
    auto it = f.value->find(step);
    if (it != f.value->end()) value = &*it;
  }
  hereStep_ = std::move(step);
  // Only fields directly under "fields" are noted; PlaceOf appends the deeper steps to their
  // place. hereStep_ has to be set first, since HerePath ends with it.
  if (value && frames_.size() == 1 && loader_.keepsPlaces()) loader_.NoteFieldPlace(component_, hereStep_, HerePath());
  return value;
}

void FieldReader::Error(const std::string& message) { loader_.Error(HerePath(), message); }

// What counts as known is whatever the reflection asked for, so this gives the right answer only
// after all fields of the container have been walked.
void FieldReader::ReportUnknownKeys(const Frame& frame) {
  for (auto it = frame.value->begin(); it != frame.value->end(); ++it) {
    if (std::find(frame.visited.begin(), frame.visited.end(), it.key()) != frame.visited.end()) continue;
    std::string known = JoinNames(frame.visited);
    loader_.Error(frame.jsonPath + "/" + PointerStep(it.key()),
                  "unknown field " + Quote(it.key()) + " of " + frame.what +
                      (known.empty() ? " (it has no fields)" : " (expected one of: " + known + ")"));
  }
}

// Only the bottom frame is left to check here: nested records are checked as they close.
void FieldReader::Finish() { ReportUnknownKeys(frames_.front()); }

void FieldReader::Visit(const char* name, int32_t& value) {
  const json* v = Enter(name);
  if (!v) return;
  if (!v->is_number_integer()) return Error("expected an integer, got " + Describe(*v));
  // The parser keeps non-negative integers as unsigned, and one above the signed 64-bit range
  // would turn negative if read as int64_t, so the two kinds are compared separately. 3000000000
  // is unsigned and above 2147483647, so it is refused. A number written as 1.0 is already refused
  // above, being no integer to the library.
  if (v->is_number_unsigned() ? v->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                              : (v->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                 v->get<int64_t>() > std::numeric_limits<int32_t>::max()))
    return Error("expected a 32-bit integer, got " + Describe(*v) + " (out of range)");
  value = static_cast<int32_t>(v->get<int64_t>());
}

void FieldReader::Visit(const char* name, int64_t& value) {
  const json* v = Enter(name);
  if (!v) return;
  if (!v->is_number_integer()) return Error("expected an integer, got " + Describe(*v));
  // Only the unsigned kind can exceed the range: 9223372036854775808 parses as unsigned and stops
  // here. An integer below the 64-bit minimum is parsed as floating point and fails the integer
  // test before this.
  if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
    return Error("expected a 64-bit integer, got " + Describe(*v) + " (out of range)");
  value = v->get<int64_t>();
}

void FieldReader::Visit(const char* name, float& value) {
  const json* v = Enter(name);
  if (!v) return;
  auto f = Number(*v);
  if (!f) return Error("expected a number, got " + Describe(*v));
  value = *f;
}

void FieldReader::Visit(const char* name, bool& value) {
  const json* v = Enter(name);
  if (!v) return;
  if (!v->is_boolean()) return Error("expected true or false, got " + Describe(*v));
  value = v->get<bool>();
}

void FieldReader::Visit(const char* name, std::string& value) {
  const json* v = Enter(name);
  if (!v) return;
  if (!v->is_string()) return Error("expected a string, got " + Describe(*v));
  value = v->get<std::string>();
}

void FieldReader::Visit(const char* name, Vec2& value) {
  const json* v = Enter(name);
  if (!v) return;
  auto n = Numbers(*v, 2);
  if (!n) return Error("expected [x, y] (two numbers), got " + Describe(*v));
  value = {(*n)[0], (*n)[1]};
}

void FieldReader::Visit(const char* name, Vec3& value) {
  const json* v = Enter(name);
  if (!v) return;
  auto n = Numbers(*v, 3);
  if (!n) return Error("expected [x, y, z] (three numbers), got " + Describe(*v));
  value = {(*n)[0], (*n)[1], (*n)[2]};
}

void FieldReader::Visit(const char* name, Quat& value) {
  const json* v = Enter(name);
  if (!v) return;
  auto n = Numbers(*v, 3);
  if (!n) return Error("expected a rotation as Euler degrees [x, y, z], got " + Describe(*v));
  // Files give three angles and the component holds a quaternion, so the conversion happens once,
  // on reading.
  value = Quat::Euler((*n)[0], (*n)[1], (*n)[2]);
}

void FieldReader::Visit(const char* name, Color& value) {
  const json* v = Enter(name);
  if (!v) return;
  auto c = ParseColor(*v);
  if (!c) return Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1, got " + Describe(*v));
  value = *c;
}

void FieldReader::Money(const char* name, std::string& value) {
  const json* v = Enter(name);
  if (!v) return;
  if (!v->is_string()) return Error("expected a money string of digits such as \"1500\", got " + Describe(*v));
  std::string s = v->get<std::string>();
  if (!IsCanonicalMoney(s))
    return Error("money " + Quote(s) + " is not canonical (expected digits only, no leading zero: \"0\", \"1500\")");
  // Stays text from file to field, so the number of digits is not limited by any integer type.
  value = s;
}

// The stored number is the name's position, so the order of names defines the meaning: with
// {"Left", "Center"}, "Center" stores 1. The match is exact and case-sensitive, and a bare number
// in the file is refused.
void FieldReader::Enum(const char* name, int& value, std::span<const std::string_view> names) {
  const json* v = Enter(name);
  if (!v) return;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) {
        value = static_cast<int>(i);
        return;
      }
    return Error("unknown value " + Quote(s) + " (expected one of: " + JoinNames(names) + ")");
  }
  Error("expected one of the names " + JoinNames(names) + ", got " + Describe(*v));
}

void FieldReader::Ref(const char* name, bool isComponent, const ComponentType* type, void* refSlot) {
  const json* v = Enter(name);
  if (!v) return;
  // An explicit null differs from leaving the field out: it clears the pointer now and drops the
  // reference a template copy brought along, which would otherwise be set again during resolving.
  if (v->is_null()) {
    loader_.Forget(component_, HereField());
    if (isComponent)
      *static_cast<Component**>(refSlot) = nullptr;
    else
      *static_cast<Object**>(refSlot) = nullptr;
    return;
  }
  // A malformed value returns before Forget, so the field and any reference noted earlier stay as
  // they were, and the error is recorded.
  if (!v->is_string() || v->get<std::string>().empty()) {
    return Error(isComponent ? "expected a component reference \"PATH\" or \"PATH#" + std::string(type->name) +
                                   "\" or null, got " + Describe(*v)
                             : "expected an object path such as \"Cities/City0\" or null, got " + Describe(*v));
  }
  PendingRef ref;
  ref.field = HereField();
  // Keeps one noted reference per field. When an instance or a patch names a new target, the older
  // note must go, or both would be resolved.
  loader_.Forget(component_, ref.field);
  ref.target = v->get<std::string>();
  ref.isComponent = isComponent;
  if (type) ref.type = *type;
  ref.file = loader_.file();
  ref.jsonPath = HerePath();
  loader_.Note(component_, std::move(ref));
}

void FieldReader::ObjectRef(const char* name, Object*& ref) { Ref(name, false, nullptr, &ref); }

void FieldReader::ComponentRef(const char* name, Component*& ref, const ComponentType& type) {
  Ref(name, true, &type, &ref);
}

bool FieldReader::BeginList(const char* name, size_t& count) {
  const json* v = Enter(name);
  if (!v) return false;
  if (!v->is_array()) {
    Error("expected a list [ ... ], got " + Describe(*v));
    return false;
  }
  FieldPath field = HereField();
  // A given list replaces the old one as a whole, so the references noted for its items go too. On
  // a wrong type the function returns before this point, with count unchanged and no frame pushed.
  loader_.Forget(component_, field);
  count = v->size();
  // Both paths have to be worked out while the parent is still the innermost frame; after the push
  // they would be built from the new one. An empty list still gets a frame, which EndList pops.
  frames_.push_back({v, true, 0, {}, HerePath(), std::move(field), ""});
  return true;
}

void FieldReader::EndList() { frames_.pop_back(); }

bool FieldReader::BeginRecord(const char* name) {
  const json* v = Enter(name);
  if (!v) return false;
  if (!v->is_object()) {
    Error("expected a record { \"field\": value, ... }, got " + Describe(*v));
    return false;
  }
  FieldPath field = HereField();
  loader_.Forget(component_, field);
  // Joins the steps for messages: the first item of a handler list reads as the record
  // "handlers/0".
  std::string where;
  for (const auto& step : field) where += (where.empty() ? "" : "/") + step;
  frames_.push_back({v, false, 0, {}, HerePath(), std::move(field), "the record " + Quote(where)});
  return true;
}

void FieldReader::EndRecord() {
  // The check needs the visited names held in this frame, so it comes before the pop. Lists have
  // no keys, so EndList needs no such check.
  ReportUnknownKeys(frames_.back());
  frames_.pop_back();
}

// ---- Loader ------------------------------------------------------------------------------

bool Loader::CheckKeys(const json& entry, std::initializer_list<std::string_view> allowed, const std::string& jp) {
  // The callers carry on after an unknown key, so the rest of the entry is still read and its
  // other mistakes show up in the same load.
  bool ok = true;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    Error(jp + "/" + PointerStep(it.key()), "unknown key " + Quote(it.key()) + " (expected one of: " +
                                                JoinNames(std::span(allowed.begin(), allowed.size())) + ")");
    ok = false;
  }
  return ok;
}

void Loader::LoadFile(ContentFile read, const std::string& file, bool patchesOnly) {
  file_ = file;
  // ReadJsonFile does not treat a missing file as an error, but here it is one: a file handed to
  // the loader is expected to be there.
  if (!read.exists) read.error = ContentError{file, "", "cannot be read"};
  if (read.error) {
    // Makes ResolveReferences silent about targets it cannot find, because they may be defined in
    // this file. Without it one syntax error could bring a long list of false reports.
    unreadable_ = true;
    errors_.push_back(*read.error);
    return;
  }
  const json& doc = read.doc;
  if (!doc.is_object())
    return Error("", std::string("expected an object {") + (patchesOnly ? "\"patches\"" : "\"objects\", \"patches\"") +
                         "}, got " + Describe(doc));
  if (patchesOnly)
    CheckKeys(doc, {"patches"}, "");
  else
    CheckKeys(doc, {"objects", "patches"}, "");

  // Objects come before patches, so a file can patch its own objects as well as those of files
  // loaded earlier.
  if (!patchesOnly && doc.contains("objects")) {
    // Indexing a const document requires the key to exist, which the contains test above ensures;
    // the same holds for "patches" below.
    const json& objects = doc["objects"];
    if (!objects.is_array()) {
      Error("/objects", "expected a list of objects, got " + Describe(objects));
    } else {
      for (size_t i = 0; i < objects.size(); ++i) {
        Object* o = BuildObject(objects[i], nullptr, "/objects/" + std::to_string(i));
        // Only top-level objects are kept; their children are reached through them, both when
        // checking handlers and when destroying.
        if (o) created_.push_back(o);
      }
    }
  }
  if (doc.contains("patches")) {
    const json& patches = doc["patches"];
    if (!patches.is_array()) {
      Error("/patches", "expected a list of patches, got " + Describe(patches));
    } else {
      for (size_t i = 0; i < patches.size(); ++i) ApplyPatch(patches[i], "/patches/" + std::to_string(i));
    }
  }
}

// Gives null only for an entry that is no JSON object. Other mistakes are reported and an object
// is made anyway, so that its components and children are checked in the same run; LoadScene
// removes it all afterwards. The order matters: the template copy comes first, then the entry's
// own keys change it, then components and children follow.
Object* Loader::BuildObject(const json& entry, Object* parent, const std::string& jp) {
  if (!entry.is_object()) {
    Error(jp, "expected an object {\"name\": ..., ...}, got " + Describe(entry));
    return nullptr;
  }
  CheckKeys(entry, {"name", "active", "position", "rotation", "scale", "instance", "components", "children"}, jp);

  std::string name;
  auto nameIt = entry.find("name");
  if (nameIt == entry.end())
    Error(jp, "missing \"name\" (every object needs a name, unique among its siblings)");
  else if (!nameIt->is_string() || nameIt->get<std::string>().empty())
    Error(jp + "/name", "expected a non-empty name string, got " + Describe(*nameIt));
  else
    name = nameIt->get<std::string>();
  if (name.find('/') != std::string::npos) Error(jp + "/name", "a name cannot hold '/' (it separates path steps)");

  // Siblings' names must differ, or paths could not tell them apart.
  if (!name.empty()) {
    // Looked up before the object is made, as afterwards the name could find the object itself.
    // Top-level objects are compared under the world's root.
    Object* container = parent ? parent : world_.root();
    if (container->Find(name) != nullptr)
      Error(jp + "/name", "another object " + Quote(parent ? parent->Path() + "/" + name : name) +
                              " already exists (names are unique among siblings)");
  }

  Object* object = nullptr;
  bool fromTemplate = false;
  if (auto it = entry.find("instance"); it != entry.end()) {
    if (!it->is_string()) {
      Error(jp + "/instance", "expected a template path such as \"Templates/Truck\", got " + Describe(*it));
    } else if (Object* templ = world_.Find(it->get<std::string>()); templ == nullptr) {
      Error(jp + "/instance",
            "no template at " + Quote(it->get<std::string>()) + " (templates must be defined before their instances)");
    } else if (parent && parent->IsChildOf(templ)) {
      // Copying an ancestor would copy the very branch that is still being built, into itself.
      Error(jp + "/instance", "an object cannot be an instance of its own ancestor " + Quote(templ->Path()));
    } else {
      // The copy starts with the template's state, and the keys handled below change only what
      // this entry gives.
      object = world_.Instantiate(*templ, parent);
      object->SetName(name);
      // Has to follow the copying directly. It pairs components and children by position, which
      // additions from this entry could upset, and the notes must exist before the entry's fields
      // can replace them through Forget.
      CopyTemplateRefs(*templ, *object, {templ, object});
      fromTemplate = true;
    }
  }
  // Also reached when "instance" was wrong: a plain empty object stands in, so the rest of the
  // entry can still be checked.
  if (!object) object = world_.Create(name, parent);
  if (keepPlaces_) objectPlaces_[object] = {file_, jp};

  if (auto it = entry.find("active"); it != entry.end()) {
    if (it->is_boolean())
      object->SetActive(it->get<bool>());
    else
      Error(jp + "/active", "expected true or false, got " + Describe(*it));
  }
  auto vec3 = [&](const char* key, auto apply) {
    auto it = entry.find(key);
    if (it == entry.end()) return;
    auto n = Numbers(*it, 3);
    if (!n)
      Error(jp + "/" + key, std::string("expected [x, y, z] (three numbers), got ") + Describe(*it));
    else
      apply(Vec3{(*n)[0], (*n)[1], (*n)[2]});
  };
  vec3("position", [&](Vec3 v) { object->SetLocalPosition(v); });
  vec3("rotation", [&](Vec3 v) { object->SetLocalRotation(Quat::Euler(v)); });
  vec3("scale", [&](Vec3 v) { object->SetLocalScale(v); });

  if (auto it = entry.find("components"); it != entry.end()) {
    if (!it->is_array()) {
      Error(jp + "/components", "expected a list of components, got " + Describe(*it));
    } else {
      // fromTemplate stays false when the instance failed, so each entry then adds a component
      // instead of looking for a copied one.
      for (size_t i = 0; i < it->size(); ++i)
        BuildComponent((*it)[i], *object, fromTemplate, jp + "/components/" + std::to_string(i));
    }
  }
  if (auto it = entry.find("children"); it != entry.end()) {
    if (!it->is_array()) {
      Error(jp + "/children", "expected a list of objects, got " + Describe(*it));
    } else {
      // A child listed here is always an addition. Giving it the name of a child the copy brought
      // along is reported as a duplicate; copied children are changed by patches.
      for (size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], object, jp + "/children/" + std::to_string(i));
    }
  }

  // Tested last, once the "active" key has had its effect. It looks at the object's own flag and
  // applies only to a top-level object with exactly this name.
  if (parent == nullptr && name == "Templates" && object->activeSelf())
    Error(jp + "/active",
          "the top-level \"Templates\" must be inactive (set \"active\": false), or its templates would run");
  return object;
}

void Loader::BuildComponent(const json& entry, Object& object, bool fromTemplate, const std::string& jp) {
  if (!entry.is_object())
    return Error(jp, "expected a component {\"type\": ..., \"fields\": {...}}, got " + Describe(entry));
  CheckKeys(entry, {"type", "enabled", "fields"}, jp);
  auto typeIt = entry.find("type");
  if (typeIt == entry.end()) return Error(jp, "missing \"type\" (the registered component type name)");
  if (!typeIt->is_string()) return Error(jp + "/type", "expected a component type name, got " + Describe(*typeIt));
  std::string type = typeIt->get<std::string>();

  Component* component = nullptr;
  // On an instance an entry changes the first component of its type and adds one only if there is
  // none, so two entries of one type reach the same component. On a plain object each entry adds
  // its own.
  if (fromTemplate) {
    // The copy already has one: this entry changes its fields.
    for (int i = 0; i < object.ComponentCount() && !component; ++i)
      if (object.ComponentAt(i)->TypeName() == type) component = object.ComponentAt(i);
  }
  if (!component) {
    std::unique_ptr<Component> made = ComponentRegistry::Create(type);
    if (!made) return Error(jp + "/type", "unknown component type " + Quote(type) + UnknownTypeHint(type));
    component = object.AddComponent(std::move(made));
  }
  // A place to fall back on when the entry has no "fields". A copied component already has the
  // template's place, which stays until ReadFields replaces it.
  if (!fieldsAt_.count(component)) fieldsAt_[component] = {file_, jp};
  if (auto it = entry.find("enabled"); it != entry.end()) {
    if (it->is_boolean())
      component->SetEnabled(it->get<bool>());
    else
      Error(jp + "/enabled", "expected true or false, got " + Describe(*it));
  }
  if (auto it = entry.find("fields"); it != entry.end()) ReadFields(*component, *it, jp + "/fields");
}

void Loader::ReadFields(Component& component, const json& fields, const std::string& jp) {
  if (!fields.is_object()) return Error(jp, "expected an object of field values, got " + Describe(fields));
  // The latest "fields" object wins, so an error found after reading points at the patch or
  // instance that set the component last. CheckHandlers builds on this path ending in "/fields".
  fieldsAt_[&component] = {file_, jp};
  fieldsSet_.insert(&component);
  // Reflect asks for each field and thereby fills the visited names; Finish compares the JSON keys
  // with them, so it has to come second. The reader borrows the JSON and must not outlive this
  // call.
  FieldReader reader(*this, component, fields, jp, std::string(component.TypeName()));
  component.Reflect(reader);
  reader.Finish();
}

void Loader::ApplyPatch(const json& entry, const std::string& jp) {
  if (!entry.is_object())
    return Error(jp, "expected a patch {\"target\": \"PATH#Type\", \"fields\": {...}}, got " + Describe(entry));
  CheckKeys(entry, {"target", "fields"}, jp);
  auto targetIt = entry.find("target");
  if (targetIt == entry.end()) return Error(jp, "missing \"target\" (the component to patch, \"PATH#Type\")");
  if (!targetIt->is_string()) return Error(jp + "/target", "expected \"PATH#Type\", got " + Describe(*targetIt));
  std::string target = targetIt->get<std::string>();
  // Splits at the last '#': "Game#GameManager" gives the path "Game" and the type "GameManager".
  // Without a '#' the position is npos and substr returns the whole string.
  size_t hash = target.rfind('#');
  std::string path = target.substr(0, hash);
  Object* object = world_.Find(path);
  if (!object || path.empty())
    return Error(jp + "/target", "no object at " + Quote(path) + " (patches apply to objects made earlier)");
  Component* component = nullptr;
  if (hash == std::string::npos) {
    // A target without a type is taken only when there is exactly one component, so a patch cannot
    // land on an arbitrary one. An object with none is refused as well.
    if (object->ComponentCount() != 1)
      return Error(jp + "/target", Quote(path) + " has " + std::to_string(object->ComponentCount()) +
                                       " components: name one as \"" + path + "#Type\"");
    component = object->ComponentAt(0);
  } else {
    std::string type = target.substr(hash + 1);
    for (int i = 0; i < object->ComponentCount() && !component; ++i)
      if (object->ComponentAt(i)->TypeName() == type) component = object->ComponentAt(i);
    if (!component) return Error(jp + "/target", Quote(path) + " has no " + type + " component");
  }
  auto fieldsIt = entry.find("fields");
  if (fieldsIt == entry.end()) return Error(jp, "missing \"fields\" (the field values to set)");
  ReadFields(*component, *fieldsIt, jp + "/fields");
}

// Pairs the template's objects and components with the copy's (same shape, same order) and
// gives each copied component the template's noted references, remapped to the copy.
void Loader::CopyTemplateRefs(const Object& templ, Object& copy, const Remap& remap) {
  // The top of the copy gets its place from the entry that made it, in BuildObject. The objects
  // below have no entry of their own and share the place of their template counterpart.
  if (&copy != remap.to.Get())
    if (auto it = objectPlaces_.find(&templ); it != objectPlaces_.end()) objectPlaces_[&copy] = it->second;
  // j moves only on a match. With template types A, B, C and a copy holding A, C, the B meets C
  // and is skipped, then C pairs with the copy's second component. Advancing j each time would
  // shift every later pair.
  int j = 0;
  for (int i = 0; i < templ.ComponentCount(); ++i) {
    Component* from = templ.ComponentAt(i);
    // A component that cannot clone is missing from the copy (the cloner logs it).
    if (j >= copy.ComponentCount() || copy.ComponentAt(j)->TypeName() != from->TypeName()) continue;
    Component* to = copy.ComponentAt(j++);
    if (auto it = fieldsAt_.find(from); it != fieldsAt_.end()) fieldsAt_[to] = it->second;
    if (fieldsSet_.count(from)) fieldsSet_.insert(to);
    // The map is ordered by component and then field, so starting from the empty field name visits
    // exactly this component's entries. Adding keys for the copy inside the loop is fine, as
    // inserting into a std::map keeps its iterators valid.
    for (auto it = fieldPlaces_.lower_bound({from, std::string()}); it != fieldPlaces_.end() && it->first.first == from;
         ++it)
      fieldPlaces_[{to, it->first.second}] = it->second;
    auto owner = ownerIndex_.find(from);
    if (owner == ownerIndex_.end()) continue;
    std::vector<PendingRef> refs = owners_[owner->second].refs;  // OwnerOf may grow owners_
    for (PendingRef ref : refs) {
      // Appended last, so nested templates stay in order. If a wheel template is used in a truck
      // template and the truck in the scene, the reference first goes from the wheel template to
      // the truck template's wheel, then from the truck template to the scene's truck.
      ref.remaps.push_back(remap);
      ref.report = false;
      Note(*to, std::move(ref));
    }
  }
  // Children are paired by index; the smaller count keeps both indices valid if the copy has
  // fewer.
  int children = std::min(templ.ChildCount(), copy.ChildCount());
  for (int i = 0; i < children; ++i) CopyTemplateRefs(*templ.Child(i), *copy.Child(i), remap);
}

Object* Loader::Remapped(Object* found, const std::vector<Remap>& remaps) {
  for (const Remap& r : remaps) {
    Object* from = r.from.Get();
    Object* to = r.to.Get();
    if (!found || !from || !to || !found->IsChildOf(from)) continue;
    // Collected from the found object upwards, hence walked backwards below. If the target is
    // child 2 of child 0 of the template, steps holds {2, 0} and the walk takes
    // to->Child(0)->Child(2). Positions are used instead of names, so it depends on the copy
    // having the template's shape.
    std::vector<int> steps;
    for (Object* o = found; o != from; o = o->parent()) steps.push_back(o->SiblingIndex());
    Object* mapped = to;
    // A null child ends the walk, the remaining remaps are passed over, and the caller drops the
    // reference. A target outside the template never gets here and stays as found.
    for (auto it = steps.rbegin(); it != steps.rend() && mapped; ++it) mapped = mapped->Child(*it);
    found = mapped;
  }
  return found;
}

// Runs after the last file, so a reference may point forward in its own file or into a later one.
// It must also come before CheckHandlers, which reads the pointers set here.
void Loader::ResolveReferences() {
  for (size_t i = 0; i < owners_.size(); ++i) {
    Component* owner = owners_[i].component.Get();
    if (!owner) continue;
    for (const PendingRef& ref : owners_[i].refs) {
      // Errors are labelled through file_, and consecutive references may come from different
      // files.
      file_ = ref.file;
      auto fail = [&](const std::string& message) {
        // Recorded for copies too, although they report nothing: the pointer is still unset there,
        // and CheckHandlers has to know why.
        failedRefs_.insert({owner, ref.field});
        if (ref.report) Error(ref.jsonPath, message);
      };
      std::string path = ref.target;
      std::string type;
      if (ref.isComponent) {
        // Only component references are split at '#'; in an object reference it is an ordinary
        // character of the path.
        if (size_t hash = path.rfind('#'); hash != std::string::npos) {
          type = path.substr(hash + 1);
          path = path.substr(0, hash);
        }
      }
      // "/" or "//" would find the scene root, which no field means.
      if (path.find_first_not_of('/') == std::string::npos) {
        fail("the reference " + Quote(ref.target) + " names no object (expected a path such as \"Cities/City0\")");
        continue;
      }
      Object* found = world_.Find(path);
      if (!found && unreadable_) {
        // Most likely defined in the unreadable file; checked once that file reads.
        failedRefs_.insert({owner, ref.field});
        continue;
      }
      if (!found) {
        fail("no object at " + Quote(path) + " (expected the path of an object from the top, or null)");
        continue;
      }
      found = Remapped(found, ref.remaps);
      if (!found) continue;  // the copy lost that part (a patched list, say): nothing to point at
      Object* objectValue = ref.isComponent ? nullptr : found;
      Component* componentValue = nullptr;
      if (ref.isComponent) {
        std::string wanted(ref.type.name);
        if (!type.empty()) {
          // Separates a misspelt type, which earns a spelling hint, from a real type this object
          // does not have.
          if (!ComponentRegistry::Has(type)) {
            fail("unknown component type " + Quote(type) + " after '#'" + UnknownTypeHint(type));
            continue;
          }
          for (int k = 0; k < found->ComponentCount() && !componentValue; ++k)
            if (found->ComponentAt(k)->TypeName() == type) componentValue = found->ComponentAt(k);
          if (!componentValue) {
            fail(Quote(path) + " has no " + type + " component");
            continue;
          }
          if (!ref.type.accepts(componentValue)) {
            fail("the field holds a " + wanted + ", and a " + type + " is not one");
            continue;
          }
        } else {
          // Without "#Type" the first component the field accepts is taken, so the order of
          // components on the object decides when several would fit.
          for (int k = 0; k < found->ComponentCount() && !componentValue; ++k)
            if (ref.type.accepts(found->ComponentAt(k))) componentValue = found->ComponentAt(k);
          if (!componentValue) {
            fail(Quote(path) + " has no " + wanted + " component (the field's type)");
            continue;
          }
        }
      }
      // Walks the owner's reflection again to reach the single slot at ref.field. For an object
      // reference the component is null, and for a component reference the object is.
      RefSetter setter(ref.field, objectValue, componentValue);
      owner->Reflect(setter);
    }
  }
}

// Buttons and sliders run their handlers by name: each must be a call its target registers.
void Loader::CheckHandlers() {
  // An explicit stack instead of recursion walks everything this load created, template copies
  // included.
  std::vector<Object*> stack;
  for (auto& weak : created_)
    if (Object* o = weak.Get()) stack.push_back(o);
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Pushed last to first, so that siblings come off the stack in their own order.
    for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(o->Child(i));
    for (int i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      const std::vector<UiHandler>* handlers = nullptr;
      if (auto* b = c->As<Button>()) handlers = &b->handlers;
      if (auto* s = c->As<Slider>()) handlers = &s->handlers;
      if (!handlers) continue;
      auto at = fieldsAt_.find(c);
      if (at == fieldsAt_.end() || !fieldsSet_.count(c)) continue;  // no handlers came from content
      file_ = at->second.first;
      for (size_t h = 0; h < handlers->size(); ++h) {
        const UiHandler& handler = (*handlers)[h];
        // Gives, for example, "/objects/0/components/1/fields/handlers/0", because the stored
        // place ends in "/fields" for the components that pass the test above.
        std::string jp = at->second.second + "/handlers/" + std::to_string(h);
        // This key must be spelled exactly as FieldReader builds field paths: the list name, the
        // index as digits, then "target". If the reflected names change, this has to change with
        // them, or a failed target is reported twice.
        if (failedRefs_.count({c, FieldPath{"handlers", std::to_string(h), "target"}})) continue;
        Component* target = handler.target.Get();
        if (!target) {
          Error(jp, "a handler needs a \"target\" component such as \"Game#GameManager\"");
        } else if (handler.method.empty() || !target->HasCall(handler.method)) {
          Error(jp + "/method",
                (handler.method.empty() ? std::string("missing \"method\"") : "no call " + Quote(handler.method)) +
                    " on " + target->object()->Path() + "#" + std::string(target->TypeName()) +
                    " (expected a call that component registers)");
        }
      }
    }
  }
}

void Loader::DestroyCreated() {
  // Destroying a top-level object is meant to take its children along, so they are not listed.
  // Handles to objects that are already gone give null and are passed over.
  for (auto& weak : created_)
    if (Object* o = weak.Get()) world_.DestroyImmediate(o);
  created_.clear();
}

}  // namespace

namespace {

// One file's work and its result. During ReadAll each entry is touched by a single thread, so no
// lock is needed.
struct FileToLoad {
  std::filesystem::path path;
  std::string name;
  bool patchesOnly;
  ContentFile read;
};

// Reading and parsing the JSON is most of a start and each file stands alone, so the files
// are parsed side by side where there are threads; they are built in their order after.
void ReadAll(std::vector<FileToLoad>& files) {
  // Catches inside the task, because an exception leaving a std::thread function ends the program.
  // It becomes an error that LoadFile reports in the file's turn.
  auto read = [](FileToLoad& f) {
    try {
      f.read = ReadJsonFile(f.path, f.name);
    } catch (const std::exception& e) {
      // Without this LoadFile would take the file for missing and replace the message below with
      // its own.
      f.read.exists = true;
      f.read.error = ContentError{f.name, "", std::string("could not be read: ") + e.what()};
    }
  };
#ifdef __EMSCRIPTEN__
  // In an Emscripten build the files are read one after another on the calling thread.
  for (FileToLoad& f : files) read(f);
#else
  // The threads hold references into files, so the vector must not grow or shrink until they are
  // joined.
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread reads the first file itself: three files use two
  // helpers, and a single file uses none.
  for (size_t i = 1; i < files.size(); ++i) {
    try {
      helpers.emplace_back(read, std::ref(files[i]));
    } catch (const std::system_error&) {
      read(files[i]);  // no thread to be had: read it here
    }
  }
  if (!files.empty()) read(files[0]);
  // Waits for every result before building starts. It is also required by the language: destroying
  // a thread that is still joinable terminates the program.
  for (std::thread& t : helpers) t.join();
#endif
}

}  // namespace

LoadResult LoadScene(World& world, const std::filesystem::path& contentDir, bool keepPlaces) {
  LoadResult result;
  Loader loader(world, result.errors, keepPlaces);
  // Lasts until the function returns, so the destruction of a failed scene further down still
  // falls within it.
  DeferLifecycle batch(world);  // nothing wakes before the whole scene is there and sound
  try {
    std::error_code ec;
    std::filesystem::path sceneDir = contentDir / "scene";
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(sceneDir, ec)) {
      for (const auto& e : std::filesystem::directory_iterator(sceneDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    if (files.empty()) {
      result.errors.push_back(
          {"scene", "", "no scene files (expected " + (contentDir / "scene").string() + "/*.json)"});
    }
    // Directory order is unspecified, but the build order matters: templates must come before
    // their instances, and later patches override earlier ones. The comparison is textual, so
    // "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    std::vector<FileToLoad> todo;
    for (const auto& f : files) todo.push_back({f, "scene/" + f.filename().string(), false, {}});
    std::filesystem::path roster = contentDir / "roster.json";
    // Optional, and placed after all scene files, so its patches can reach every scene object and
    // win over patches made there.
    if (std::filesystem::exists(roster, ec)) todo.push_back({roster, "roster.json", true, {}});
    ReadAll(todo);
    for (FileToLoad& f : todo) loader.LoadFile(std::move(f.read), f.name, f.patchesOnly);
    loader.ResolveReferences();
    loader.CheckHandlers();
  } catch (const std::exception& e) {
    // Not expected: every check above reports instead of throwing. Still no half scene.
    result.errors.push_back({loader.file(), "", std::string("could not be loaded: ") + e.what()});
  }
  // Identical lines come from template copies sharing the template's entry.
  std::vector<ContentError> unique;
  // Compares the finished text of each error and keeps the first occurrence, so the order of the
  // remaining ones does not change.
  std::set<std::string> seen;
  for (auto& e : result.errors)
    if (seen.insert(e.ToString()).second) unique.push_back(std::move(e));
  result.errors = std::move(unique);
  // All or nothing: a result that is not ok leaves none of the created objects behind, and its
  // place maps stay empty because they would point at destroyed objects.
  if (!result.ok())
    loader.DestroyCreated();
  else if (keepPlaces)
    loader.TakePlaces(result);
  return result;
}

// The relative path doubles as the name shown in messages. A missing file comes back with exists
// false and no error, and the caller decides what that means.
ContentFile ReadContentFile(const std::filesystem::path& contentDir, const std::string& relative) {
  return ReadJsonFile(contentDir / relative, relative);
}

// Tries the most exact source first: the place where the field was set, then the component's place
// with the field appended, and last the object's. The exact field places are there only if the
// scene was loaded with keepPlaces.
ContentPlace LoadResult::PlaceOf(const Component* component, const std::string& field) const {
  if (!field.empty()) {
    size_t slash = field.find('/');
    // Only top-level fields are stored, so "handlers/0/target" is looked up as "handlers" and
    // "/0/target" is added to the place found. Without a slash, substr takes the whole name.
    auto it = fieldPlaces.find({component, field.substr(0, slash)});
    if (it != fieldPlaces.end()) {
      ContentPlace place = it->second;
      if (slash != std::string::npos) place.jsonPath += field.substr(slash);
      return place;
    }
  }
  if (auto it = componentPlaces.find(component); it != componentPlaces.end()) {
    ContentPlace place = it->second;
    // A component at "/objects/3/components/0" asked about "text" gives
    // "/objects/3/components/0/fields/text". The suffix test keeps "/fields" from being added
    // twice, and its length check keeps the subtraction of 7 from wrapping.
    if (!field.empty()) {
      // A component entry without "fields" names the field as if it had them.
      if (place.jsonPath.size() < 7 || place.jsonPath.compare(place.jsonPath.size() - 7, 7, "/fields") != 0)
        place.jsonPath += "/fields";
      place.jsonPath += "/" + field;
    }
    return place;
  }
  // A null component matches nothing in the maps and ends here with an empty place.
  return component ? PlaceOf(component->object()) : ContentPlace{};
}

// An object without a noted place, such as one made outside the load or with keepPlaces off, gives
// an empty place and not an error.
ContentPlace LoadResult::PlaceOf(const Object* object) const {
  auto it = objectPlaces.find(object);
  return it == objectPlaces.end() ? ContentPlace{} : it->second;
}

}  // namespace engine
