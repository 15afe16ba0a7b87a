#pragma once
// A plain JSON value for what the client writes: null, bool, integer, double, string,
// array, and object with its keys in insertion order.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Skarnvald {

class JsonValue;

// Members in insertion order; setting a key again replaces the value in place.
class JsonObject {
 public:
  using Member = std::pair<std::string, JsonValue>;

  JsonObject() = default;
  JsonObject(std::initializer_list<Member> members);

  JsonValue& operator[](std::string_view key);  // adds a null member when missing
  void Set(std::string_view key, JsonValue value);
  const JsonValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  bool Remove(std::string_view key);

  // Defined below JsonValue: the members' type is complete only there.
  std::size_t size() const;
  bool empty() const;
  std::vector<Member>::const_iterator begin() const;
  std::vector<Member>::const_iterator end() const;
  std::vector<Member>::iterator begin();
  std::vector<Member>::iterator end();

  friend bool operator==(const JsonObject& a, const JsonObject& b);

 private:
  std::vector<Member> members_;
};

class JsonValue {
 public:
  enum class Type { Null, Bool, Int, Double, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Object = JsonObject;

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool b) : value_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) JsonValue(T i) : value_(static_cast<std::int64_t>(i)) {}
  template <std::floating_point T>
  JsonValue(T d) : value_(static_cast<double>(d)) {}
  JsonValue(const char* s) : value_(std::string(s ? s : "")) {}
  JsonValue(std::string s) : value_(std::move(s)) {}
  JsonValue(std::string_view s) : value_(std::string(s)) {}
  JsonValue(Array a) : value_(std::move(a)) {}
  JsonValue(JsonObject o) : value_(std::move(o)) {}

  Type type() const { return static_cast<Type>(value_.index()); }
  bool IsNull() const { return type() == Type::Null; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsInt() const { return type() == Type::Int; }
  bool IsDouble() const { return type() == Type::Double; }
  bool IsNumber() const { return IsInt() || IsDouble(); }
  bool IsString() const { return type() == Type::String; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsObject() const { return type() == Type::Object; }

  // Pointer to the held value, null when another kind is held.
  template <typename T>
  const T* Get() const {
    return std::get_if<T>(&value_);
  }
  template <typename T>
  T* Get() {
    return std::get_if<T>(&value_);
  }

  bool AsBool(bool def = false) const;
  std::int64_t AsInt64(std::int64_t def = 0) const;  // doubles truncate
  double AsDouble(double def = 0.0) const;
  std::string AsString(std::string def = {}) const;

  // Object access; a null value becomes an empty object first.
  JsonValue& operator[](std::string_view key);
  const JsonValue* Find(std::string_view key) const;
  // Array append; a null value becomes an empty array first.
  void Add(JsonValue value);

  friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, JsonObject> value_{nullptr};
};

inline std::size_t JsonObject::size() const { return members_.size(); }
inline bool JsonObject::empty() const { return members_.empty(); }
inline std::vector<JsonObject::Member>::const_iterator JsonObject::begin() const { return members_.begin(); }
inline std::vector<JsonObject::Member>::const_iterator JsonObject::end() const { return members_.end(); }
inline std::vector<JsonObject::Member>::iterator JsonObject::begin() { return members_.begin(); }
inline std::vector<JsonObject::Member>::iterator JsonObject::end() { return members_.end(); }

}  // namespace Skarnvald
