#pragma once
// Read-only JSON view over a simdjson DOM. A view keeps its document alive, so views
// can be stored and passed around freely; a missing key or a wrong kind gives a
// "missing" view, and every getter takes a default. Parse failure is a value.
//
// The common reads (kind, int, float, string, walks) are inline over the document's
// tape, in simdjson's documented layout: one 64-bit word per value with a type letter
// in the top byte; an object's or array's opening word holds the index just past its
// closing word; numbers keep their value in the next word; a string's word holds an
// offset into the string buffer, where a 32-bit length precedes the bytes. The tests
// pin the layout down.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Json {
 public:
  enum class Type { Missing, Null, Bool, Int, Double, String, Array, Object };

  // The parsed tape and string buffer of a document.
  struct Tape {
    const std::uint64_t* words = nullptr;
    const std::uint8_t* strings = nullptr;
  };
  struct Doc;  // implementation detail

  Json() = default;  // missing
  Json(const Json& other) : doc_(other.Owner()), tape_(other.tape_), index_(other.index_) {}
  Json(Json&& other) noexcept : tape_(other.tape_), index_(other.index_) {
    if (other.owner_) {
      doc_ = *other.owner_;
    } else {
      doc_ = std::move(other.doc_);
      other.tape_ = nullptr;
    }
  }
  Json& operator=(const Json& other) {
    if (this != &other) {
      doc_ = other.Owner();
      owner_ = nullptr;
      tape_ = other.tape_;
      index_ = other.index_;
    }
    return *this;
  }
  Json& operator=(Json&& other) noexcept {
    if (this != &other) {
      if (other.owner_) {
        doc_ = *other.owner_;
      } else {
        doc_ = std::move(other.doc_);
      }
      owner_ = nullptr;
      tape_ = other.tape_;
      index_ = other.index_;
      if (!other.owner_) other.tape_ = nullptr;
    }
    return *this;
  }

  // Parses a copy of `text`. On failure the result is missing and `error` (if given)
  // receives the reason.
  static Json Parse(std::string_view text, std::string* error = nullptr);

  Type type() const {
    if (!tape_) return Type::Missing;
    switch (Tag()) {
      case '{': return Type::Object;
      case '[': return Type::Array;
      case 'l':
      case 'u': return Type::Int;
      case 'd': return Type::Double;
      case '"': return Type::String;
      case 't':
      case 'f': return Type::Bool;
      case 'n': return Type::Null;
      default: return Type::Missing;
    }
  }
  bool IsMissing() const { return !tape_; }
  bool IsNull() const { return tape_ && Tag() == 'n'; }
  // Present and not the JSON null.
  bool NotNull() const { return tape_ && Tag() != 'n'; }
  bool IsObject() const { return tape_ && Tag() == '{'; }
  bool IsArray() const { return tape_ && Tag() == '['; }
  bool IsString() const { return tape_ && Tag() == '"'; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsInt() const { return type() == Type::Int; }
  bool IsDouble() const { return tape_ && Tag() == 'd'; }
  bool IsNumber() const { return IsInt() || IsDouble(); }

  // Object member (first one of that name) or array element; missing otherwise.
  Json operator[](std::string_view key) const;
  Json operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  Json operator[](std::size_t index) const;
  Json operator[](int index) const { return index < 0 ? Json() : (*this)[std::size_t(index)]; }
  bool Has(std::string_view key) const { return !(*this)[key].IsMissing(); }

  // Elements of an array, members of an object; 0 for anything else.
  std::size_t size() const;
  // How many words of the parsed document this value takes: a measure of its size
  // in constant time, for readers that size their storage ahead.
  std::size_t Extent() const {
    if (!tape_) return 0;
    return After(tape_->words, index_) - index_;
  }
  std::vector<Json> Elements() const;
  std::vector<std::pair<std::string, Json>> Members() const;  // in document order

  // Typed reads. Numbers convert between int and double (doubles truncate towards
  // zero); numeric strings read as numbers, numbers read as strings, "true"/"false"
  // read as booleans. Anything else gives the default.
  std::int64_t GetInt64(std::int64_t def = 0) const {
    if (tape_ && Tag() == 'l') return static_cast<std::int64_t>(tape_->words[index_ + 1]);
    return GetInt64Slow(def);
  }
  int GetInt(int def = 0) const {
    if (tape_ && Tag() == 'l') {
      const auto v = static_cast<std::int64_t>(tape_->words[index_ + 1]);
      return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : def;
    }
    return GetIntSlow(def);
  }
  double GetDouble(double def = 0.0) const {
    if (tape_) {
      const char tag = Tag();
      if (tag == 'd') {
        double d;
        std::memcpy(&d, &tape_->words[index_ + 1], sizeof(d));
        return d;
      }
      if (tag == 'l') return static_cast<double>(static_cast<std::int64_t>(tape_->words[index_ + 1]));
    }
    return GetDoubleSlow(def);
  }
  float GetFloat(float def = 0.0f) const { return static_cast<float>(GetDouble(def)); }
  bool GetBool(bool def = false) const {
    if (tape_) {
      const char tag = Tag();
      if (tag == 't') return true;
      if (tag == 'f') return false;
    }
    return GetBoolSlow(def);
  }
  std::string GetString(std::string def = {}) const;
  // Empty unless a string.
  std::string_view GetStringView() const {
    if (!tape_ || Tag() != '"') return {};
    return StringAt(tape_->words[index_]);
  }

  // Compact JSON text of this value (missing gives "").
  std::string ToString() const;

  // Allocation-free walks for hot readers: visit(key, value) for each member of an
  // object, visit(value) for each element of an array, in document order; nothing for
  // other kinds. The value passed is only valid during the call (copy it to keep it).
  template <typename Visit>
  void ForEachMember(Visit&& visit) const {
    if (!tape_ || Tag() != '{') return;
    const std::uint64_t* words = tape_->words;
    const std::uint8_t* strings = tape_->strings;
    Json value = Lend();
    const std::size_t end = static_cast<std::uint32_t>(words[index_]) - 1;  // the closing brace
    for (std::size_t i = index_ + 1; i < end;) {
      value.index_ = i + 1;
      visit(StringAt(strings, words[i]), static_cast<const Json&>(value));
      i = NextMember(words, i);
    }
  }
  template <typename Visit>
  void ForEachElement(Visit&& visit) const {
    if (!tape_ || Tag() != '[') return;
    const std::uint64_t* words = tape_->words;
    Json value = Lend();
    const std::size_t end = static_cast<std::uint32_t>(words[index_]) - 1;  // the closing bracket
    for (std::size_t i = index_ + 1; i < end; i = NextElement(words, i)) {
      value.index_ = i;
      visit(static_cast<const Json&>(value));
    }
  }

 private:
  friend struct JsonAccess;
  Json(std::shared_ptr<const Doc> doc, const Tape* tape, std::size_t index)
      : doc_(std::move(doc)), tape_(tape), index_(index) {}

  char Tag() const { return static_cast<char>(tape_->words[index_] >> 56); }
  std::string_view StringAt(std::uint64_t word) const { return StringAt(tape_->strings, word); }
  static std::string_view StringAt(const std::uint8_t* strings, std::uint64_t word) {
    const std::uint8_t* at = strings + (word & 0x00FFFFFFFFFFFFFFULL);
    std::uint32_t length;
    std::memcpy(&length, at, sizeof(length));
    return std::string_view(reinterpret_cast<const char*>(at + sizeof(length)), length);
  }
  // Words a scalar takes by its type letter; 0 for an array's or object's start.
  // clang-format off
  static constexpr std::uint8_t kScalarWords[256] = {
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1,
      // 'd' (0x64), 'l' (0x6c), 'u' (0x75) take two words; '{' (0x7b) and '[' (0x5b) none.
      1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1,
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  };
  // clang-format on
  static std::size_t After(const std::uint64_t* words, std::size_t index) {
    const std::uint64_t word = words[index];
    const std::size_t step = kScalarWords[word >> 56];
    return step ? index + step : static_cast<std::uint32_t>(word);
  }
  // The key after the member whose key is at `key`. Values are mostly strings and
  // numbers: branching on those (well predicted) lets the next member's reads start
  // before the step is known, which a look-up in the size table would hold up.
  static std::size_t NextMember(const std::uint64_t* words, std::size_t key) {
    const auto tag = static_cast<char>(words[key + 1] >> 56);
    if (tag == '"') return key + 2;
    if (tag == 'l' || tag == 'd') return key + 3;
    return After(words, key + 1);
  }
  // The element after the one at `element`; arrays walked in hot paths hold objects.
  static std::size_t NextElement(const std::uint64_t* words, std::size_t element) {
    const std::uint64_t word = words[element];
    if (static_cast<char>(word >> 56) == '{') return static_cast<std::uint32_t>(word);
    return After(words, element);
  }
  const std::shared_ptr<const Doc>& Owner() const { return owner_ ? *owner_ : doc_; }
  // A view for a walk's visits that borrows this view's document instead of holding
  // it: it touches no reference count; a copy of it holds the document as usual.
  Json Lend() const { return Json(&Owner(), tape_, index_); }
  Json(const std::shared_ptr<const Doc>* owner, const Tape* tape, std::size_t index)
      : owner_(owner), tape_(tape), index_(index) {}

  std::int64_t GetInt64Slow(std::int64_t def) const;
  int GetIntSlow(int def) const;
  double GetDoubleSlow(double def) const;
  bool GetBoolSlow(bool def) const;

  std::shared_ptr<const Doc> doc_;
  const std::shared_ptr<const Doc>* owner_ = nullptr;  // set on a lent view only
  const Tape* tape_ = nullptr;                         // null when missing
  std::size_t index_ = 0;
};

}  // namespace engine
