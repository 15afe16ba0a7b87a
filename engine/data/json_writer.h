#pragma once
// The pieces of JSON text that every writer of the project shares: quoted strings and
// numbers. The text is always valid JSON and reads back to the same value.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::json_writer {

// Appends `text` as a JSON string: quotes and backslashes escaped, control characters
// as \u00XX, other characters as UTF-8 (invalid bytes become U+FFFD).
void AppendString(std::string& out, std::string_view text);

// Shortest text that reads back to the same double; NaN and infinities (which JSON
// cannot hold) are written as null.
void AppendNumber(std::string& out, double value);
void AppendNumber(std::string& out, std::int64_t value);

inline std::string Quote(std::string_view text) {
  std::string out;
  AppendString(out, text);
  return out;
}

}  // namespace engine::json_writer
