#pragma once
// JSON text for outgoing commands, and conversions between plain values, typed lists,
// enumerations and vectors. Warnings go to the engine log in every build.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/data/json.h"
#include "game/model/json_value.h"

namespace Skarnvald {

class JsonHelper {
 public:
  static constexpr std::string_view INDENT_STRING = "    ";

  // Compact JSON: object keys in insertion order, strings escaped (quotes,
  // backslashes, control characters as \u00XX), non-ASCII as UTF-8, doubles in their
  // shortest exact form; NaN and infinities become null.
  static std::string Serialize(const JsonValue& obj);

  // The plain value of the text; null for text that is not JSON.
  static JsonValue Deserialize(std::string_view json);
  static JsonValue Deserialize(const engine::Json& token);

  // The value when the text is JSON of kind T (JsonValue, JsonObject, JsonValue::Array,
  // std::string, bool, std::int64_t, double); nothing otherwise. Text that is not JSON
  // logs "Invalid json, exception while parsing: " with the reason.
  template <typename T>
  static std::optional<T> Deserialize(std::string_view json) {
    std::string error;
    engine::Json parsed = engine::Json::Parse(json, &error);
    if (parsed.IsMissing()) {
      engine::Log::Warning("Invalid json, exception while parsing: " + error);
      return std::nullopt;
    }
    JsonValue value = Deserialize(parsed);
    if constexpr (std::is_same_v<T, JsonValue>) {
      return value;
    } else {
      if (const T* held = value.Get<T>()) return *held;
      return std::nullopt;
    }
  }

  static JsonValue::Array ToList(engine::Vector2 ob) { return {ob.x, ob.y}; }
  static JsonValue::Array ToList(engine::Vector3 ob) { return {ob.x, ob.y, ob.z}; }
  static JsonValue::Array ToList(engine::Vector4 ob) { return {ob.x, ob.y, ob.z, ob.w}; }
  static JsonValue::Array ToList(engine::Quaternion ob) { return {ob.x, ob.y, ob.z, ob.w}; }
  template <typename T>
  static std::vector<T> ToList(std::span<const T> array) {
    return std::vector<T>(array.begin(), array.end());
  }

  // The elements of an array value that hold a T, in order; anything but an array logs
  // "Attempt to convert <value> into List<object>" and gives an empty list.
  template <typename T>
  static std::vector<T> ToTypedList(const JsonValue& ob) {
    std::vector<T> out;
    const auto* list = ob.Get<JsonValue::Array>();
    if (!list) {
      engine::Log::Warning("Attempt to convert " + Serialize(ob) + " into List<object>");
      return out;
    }
    for (const JsonValue& element : *list) {
      if constexpr (std::is_same_v<T, JsonValue>) {
        out.push_back(element);
      } else if (const T* held = element.Get<T>()) {
        out.push_back(*held);
      }
    }
    return out;
  }

  static std::vector<float> FloatArrayFromDoubleArray(std::span<const double> doubleArray);

  // Vectors from the first 2, 3 or 4 numbers of a list; nothing (and a warning) for a
  // shorter list or an element that is not a number.
  static std::optional<engine::Vector2> Vector2FromList(const JsonValue::Array& list);
  static std::optional<engine::Vector3> Vector3FromList(const JsonValue::Array& list);
  static std::optional<engine::Vector4> Vector4FromList(const JsonValue::Array& list);
  static std::optional<engine::Quaternion> QuaternionFromList(const JsonValue::Array& list);

  // Each element as a T (a null element stays empty); nothing when an element is
  // neither null nor a T.
  template <typename T>
  static std::optional<std::vector<std::optional<T>>> ArrayFromList(const JsonValue::Array& list) {
    std::vector<std::optional<T>> out;
    out.reserve(list.size());
    for (const JsonValue& element : list) {
      if (element.IsNull()) {
        out.emplace_back();
      } else if (const T* held = element.Get<T>()) {
        out.emplace_back(*held);
      } else {
        return std::nullopt;
      }
    }
    return out;
  }

  // The declared value numbered `index`, else the default value.
  template <engine::NamedEnum E>
  static E EnumFromInteger(std::int64_t index) {
    return engine::EnumFromNumber<E>(index).value_or(E{});
  }
  // The value declared under exactly this name (case matters), else the default.
  template <engine::NamedEnum E>
  static E EnumFromObject(std::string_view name) {
    return engine::EnumFromName<E>(name).value_or(E{});
  }
  template <engine::NamedEnum E>
  static E EnumFromObject(const JsonValue& ob) {
    const auto* s = ob.Get<std::string>();
    return s ? EnumFromObject<E>(std::string_view(*s)) : E{};
  }
  template <engine::NamedEnum E>
  static std::vector<E> EnumArrayFromList(const JsonValue::Array& list) {
    std::vector<E> out;
    out.reserve(list.size());
    for (const JsonValue& element : list) out.push_back(EnumFromObject<E>(element));
    return out;
  }

  // Re-indents JSON text for reading: a line per member and element, INDENT_STRING per
  // level, text inside strings untouched. More closers than openers never indent below
  // the left margin.
  static std::string FormatJson(std::string_view str);
};

namespace Extensions {

template <typename Range, typename Action>
void ForEach(const Range& ie, Action&& action) {
  for (const auto& item : ie) action(item);
}

}  // namespace Extensions

}  // namespace Skarnvald
