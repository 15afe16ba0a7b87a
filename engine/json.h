#pragma once
// Read-only JSON view over a simdjson DOM. A view keeps its document alive, so views
// can be stored and passed around freely; a missing key or a wrong kind gives a
// "missing" view, and every getter takes a default. Parse failure is a value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Json {
 public:
  enum class Type { Missing, Null, Bool, Int, Double, String, Array, Object };

  Json() = default;  // missing

  // Parses a copy of `text`. On failure the result is missing and `error` (if given)
  // receives the reason.
  static Json Parse(std::string_view text, std::string* error = nullptr);

  Type type() const;
  bool IsMissing() const { return type() == Type::Missing; }
  bool IsNull() const { return type() == Type::Null; }
  // Present and not the JSON null.
  bool NotNull() const {
    auto t = type();
    return t != Type::Missing && t != Type::Null;
  }
  bool IsObject() const { return type() == Type::Object; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsString() const { return type() == Type::String; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsInt() const { return type() == Type::Int; }
  bool IsDouble() const { return type() == Type::Double; }
  bool IsNumber() const { return IsInt() || IsDouble(); }

  // Object member (first one of that name) or array element; missing otherwise.
  Json operator[](std::string_view key) const;
  Json operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  Json operator[](std::size_t index) const;
  Json operator[](int index) const { return index < 0 ? Json() : (*this)[std::size_t(index)]; }
  bool Has(std::string_view key) const { return !(*this)[key].IsMissing(); }

  // Elements of an array, members of an object; 0 for anything else.
  std::size_t size() const;
  std::vector<Json> Elements() const;
  std::vector<std::pair<std::string, Json>> Members() const;  // in document order

  // Typed reads. Numbers convert between int and double (doubles truncate towards
  // zero); numeric strings read as numbers, numbers read as strings, "true"/"false"
  // read as booleans. Anything else gives the default.
  std::int64_t GetInt64(std::int64_t def = 0) const;
  int GetInt(int def = 0) const;
  double GetDouble(double def = 0.0) const;
  float GetFloat(float def = 0.0f) const { return static_cast<float>(GetDouble(def)); }
  bool GetBool(bool def = false) const;
  std::string GetString(std::string def = {}) const;
  std::string_view GetStringView() const;  // empty unless a string

  // Compact JSON text of this value (missing gives "").
  std::string ToString() const;

  // Allocation-free walks for hot readers: visit(key, value) for each member of an
  // object, visit(value) for each element of an array, in document order; nothing for
  // other kinds. The value passed is only valid during the call (copy it to keep it).
  template <typename Visit>
  void ForEachMember(Visit&& visit) const {
    ForEachMemberImpl(ContextOf(visit), [](void* ctx, std::string_view key, const Json& value) {
      (*static_cast<std::remove_reference_t<Visit>*>(ctx))(key, value);
    });
  }
  template <typename Visit>
  void ForEachElement(Visit&& visit) const {
    ForEachElementImpl(ContextOf(visit), [](void* ctx, const Json& value) {
      (*static_cast<std::remove_reference_t<Visit>*>(ctx))(value);
    });
  }

 public:
  struct Doc;  // implementation detail

 private:
  Json(std::shared_ptr<const Doc> doc, const void* element_storage);
  template <typename Visit>
  static void* ContextOf(Visit& visit) {
    return const_cast<void*>(static_cast<const void*>(std::addressof(visit)));
  }
  void ForEachMemberImpl(void* ctx, void (*fn)(void*, std::string_view, const Json&)) const;
  void ForEachElementImpl(void* ctx, void (*fn)(void*, const Json&)) const;

  std::shared_ptr<const Doc> doc_;
  // simdjson::dom::element is two words; stored as raw storage to keep simdjson out of
  // this header.
  alignas(void*) unsigned char elem_[16] = {};
  bool has_elem_ = false;
};

}  // namespace engine
