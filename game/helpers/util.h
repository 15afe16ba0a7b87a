#pragma once
// The debug log of the game: written only while Config::Debug is on, through the
// engine's log sink (which the debug overlay listens to).
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/enum_table.h"
#include "engine/core/log.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class Util {
 public:
  enum class DebugColor { WHITE = 0, GREEN = 1, RED = 2, BLUE = 3, CYAN = 4, YELLOW = 5, ORANGE = 6 };

  // Would prefix every line with the calling class; C++ has no caller reflection, so
  // the switch has no effect (nothing turns it on either).
  static inline bool DebugShowCaller = false;

  template <typename... Values>
  static void Log(const Values&... values) {
    if (DebugEnabled()) Write(engine::LogLevel::Info, GetLogString(values...));
  }
  template <typename... Values>
  static void LogWarning(const Values&... values) {
    if (DebugEnabled()) Write(engine::LogLevel::Warning, GetLogString(values...));
  }
  template <typename... Values>
  static void LogError(const Values&... values) {
    if (DebugEnabled()) Write(engine::LogLevel::Error, GetLogString(values...));
  }
  template <typename... Values>
  static void LogWithColor(DebugColor color, const Values&... values) {
    if (!DebugEnabled()) return;
    std::string line = "<color=";
    line += ColorMarkupName(color);
    line += ">";
    line += GetLogString(values...);
    line += "</color>";
    engine::Log::Write(engine::LogLevel::Info, line);
  }

  // Each value's text form followed by one blank; an absent value is "null ".
  template <typename... Values>
  static std::string GetLogString(const Values&... values) {
    std::string out;
    (Append(out, values), ...);
    return out;
  }

  static const char* ColorMarkupName(DebugColor color);
  static bool DebugEnabled();

  // MD5 of the text's UTF-8 bytes: 16 upper-case hex pairs joined by "-" (47 chars).
  static std::string GetCheckSumMD5(std::string_view text);

  // Sets the render layer of `transform` and of every node below it, depth first.
  static void ChangeLayersRecursively(engine::Node* transform, int layerId);

  struct EnumUtils {
    // The value declared under exactly `text`, or the declared value numbered by a
    // decimal `text`; `def` for anything else (empty, unknown, undeclared number).
    template <engine::NamedEnum E>
    static E ParseNotNull(std::string_view text, E def) {
      return engine::EnumParse<E>(text).value_or(def);
    }
    template <engine::NamedEnum E>
    static E ParseNotNull(const char* text, E def) {
      return text ? ParseNotNull(std::string_view(text), def) : def;
    }
  };

 private:
  static void Write(engine::LogLevel level, const std::string& text);

  template <typename T>
  static void Append(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
      out += "null ";
    } else if constexpr (std::is_pointer_v<T> && !std::is_same_v<std::decay_t<T>, const char*> &&
                         !std::is_same_v<std::decay_t<T>, char*>) {
      if (value == nullptr) {
        out += "null ";
      } else {
        Append(out, *value);
      }
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {  // arrays: below
      out += value ? value : "null";
      out += ' ';
    } else if constexpr (std::is_same_v<T, bool>) {
      out += value ? "True " : "False ";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      out += std::string_view(value);
      out += ' ';
    } else if constexpr (std::is_enum_v<T>) {
      out += std::to_string(static_cast<long long>(value));
      out += ' ';
    } else {
      std::ostringstream s;
      s << value;
      out += s.str();
      out += ' ';
    }
  }
};

}  // namespace Skarnvald
