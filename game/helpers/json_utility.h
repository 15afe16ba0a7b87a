#pragma once
// JSON array tokens to typed lists.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/json.h"

namespace Skarnvald {

class JsonUtility {
 public:
  static bool NotNull(const engine::Json& token) { return token.NotNull(); }

  // Each element of an array token, in order, read as T (int, int64, float, double,
  // bool, std::string or engine::Json itself) with the reader's conversions; a token
  // that is not an array gives an empty list.
  template <typename T>
  static std::vector<T> CreateList(const engine::Json& token) {
    std::vector<T> out;
    if (!token.IsArray()) return out;
    out.reserve(token.size());
    for (const engine::Json& element : token.Elements()) out.push_back(Convert<T>(element));
    return out;
  }

  template <typename T>
  static std::vector<T> CreateArray(const engine::Json& token) {
    return CreateList<T>(token);
  }

 private:
  template <typename T>
  static T Convert(const engine::Json& e) {
    if constexpr (std::is_same_v<T, engine::Json>)
      return e;
    else if constexpr (std::is_same_v<T, bool>)
      return e.GetBool();
    else if constexpr (std::is_same_v<T, std::string>)
      return e.GetString();
    else if constexpr (std::is_same_v<T, float>)
      return e.GetFloat();
    else if constexpr (std::is_same_v<T, double>)
      return e.GetDouble();
    else if constexpr (std::is_same_v<T, std::int64_t>)
      return e.GetInt64();
    else if constexpr (std::is_integral_v<T>)
      return static_cast<T>(e.GetInt64());
    else
      static_assert(sizeof(T) == 0, "CreateList: no conversion for this element type");
  }
};

}  // namespace Skarnvald
