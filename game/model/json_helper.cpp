/*
 * Turns plain values into compact JSON text and back, builds float vectors from number lists, and
 * re-indents JSON text. Serialize starts an empty string and a recursive writer appends to it.
 * Reading parses text to a token tree first, then rebuilds the tree node by node as plain values.
 * The vector builders share one checked number reader, which uses Serialize to describe a list it
 * rejects.
 */
#include "game/model/json_helper.h"

#include <array>

#include "engine/data/json_writer.h"

namespace Skarnvald {

namespace {

// Get returns null when another kind is held, so each case must ask for exactly the type its label
// names before dereferencing. Nested values append to the same string.
void Write(std::string& out, const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::Type::Null: out += "null"; break;
    case JsonValue::Type::Bool: out += *v.Get<bool>() ? "true" : "false"; break;
    case JsonValue::Type::Int: engine::json_writer::AppendNumber(out, *v.Get<std::int64_t>()); break;
    case JsonValue::Type::Double: engine::json_writer::AppendNumber(out, *v.Get<double>()); break;
    case JsonValue::Type::String: engine::json_writer::AppendString(out, *v.Get<std::string>()); break;
    case JsonValue::Type::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& e : *v.Get<JsonValue::Array>()) {
        if (!first) out += ',';
        first = false;
        Write(out, e);
      }
      out += ']';
      break;
    }
    case JsonValue::Type::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, value] : *v.Get<JsonObject>()) {
        if (!first) out += ',';
        first = false;
        engine::json_writer::AppendString(out, key);
        out += ':';
        Write(out, value);
      }
      out += '}';
      break;
    }
  }
}

// Numbers of the list's first `n` elements; nothing when short or not numbers.
template <std::size_t N>
std::optional<std::array<float, N>> Numbers(const JsonValue::Array& list, const char* what) {
  std::array<float, N> out{};
  // A short list fails here and the loop never runs, so list[i] stays within bounds. With N = 3,
  // [1, 2] fails on size and [1, "x", 3] stops at index 1; a fourth number would be ignored.
  bool ok = list.size() >= N;
  for (std::size_t i = 0; ok && i < N; ++i) {
    ok = list[i].IsNumber();
    if (ok) out[i] = static_cast<float>(list[i].AsDouble());
  }
  if (!ok) {
    engine::Log::Warning(std::string("Cannot read a ") + what + " from " + JsonHelper::Serialize(JsonValue(list)));
    return std::nullopt;
  }
  return out;
}

void AppendIndent(std::string& out, int level) {
  for (int i = 0; i < level; ++i) out += JsonHelper::INDENT_STRING;
}

}  // namespace

std::string JsonHelper::Serialize(const JsonValue& obj) {
  std::string out;
  Write(out, obj);
  return out;
}

JsonValue JsonHelper::Deserialize(std::string_view json) { return Deserialize(engine::Json::Parse(json)); }

JsonValue JsonHelper::Deserialize(const engine::Json& token) {
  switch (token.type()) {
    case engine::Json::Type::Missing:
    // Missing and null tokens both become null, so a caller of this overload can't tell unreadable
    // text from the text null.
    case engine::Json::Type::Null: return JsonValue();
    case engine::Json::Type::Bool: return JsonValue(token.GetBool());
    case engine::Json::Type::Int: return JsonValue(token.GetInt64());
    case engine::Json::Type::Double: return JsonValue(token.GetDouble());
    case engine::Json::Type::String: return JsonValue(token.GetStringView());
    case engine::Json::Type::Array: {
      JsonValue::Array list;
      list.reserve(token.size());
      for (const engine::Json& e : token.Elements()) list.push_back(Deserialize(e));
      return JsonValue(std::move(list));
    }
    case engine::Json::Type::Object: {
      JsonObject object;
      // Set replaces in place, so if the members repeat a key, it keeps its first position and
      // takes its last value.
      for (const auto& [key, value] : token.Members()) object.Set(key, Deserialize(value));
      return JsonValue(std::move(object));
    }
  }
  return JsonValue();
}

std::vector<float> JsonHelper::FloatArrayFromDoubleArray(std::span<const double> doubleArray) {
  return std::vector<float>(doubleArray.begin(), doubleArray.end());
}

std::optional<engine::Vector2> JsonHelper::Vector2FromList(const JsonValue::Array& list) {
  auto n = Numbers<2>(list, "Vector2");
  if (!n) return std::nullopt;
  return engine::Vector2((*n)[0], (*n)[1]);
}

std::optional<engine::Vector3> JsonHelper::Vector3FromList(const JsonValue::Array& list) {
  auto n = Numbers<3>(list, "Vector3");
  if (!n) return std::nullopt;
  return engine::Vector3((*n)[0], (*n)[1], (*n)[2]);
}

std::optional<engine::Vector4> JsonHelper::Vector4FromList(const JsonValue::Array& list) {
  auto n = Numbers<4>(list, "Vector4");
  if (!n) return std::nullopt;
  return engine::Vector4((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<engine::Quaternion> JsonHelper::QuaternionFromList(const JsonValue::Array& list) {
  auto n = Numbers<4>(list, "Quaternion");
  if (!n) return std::nullopt;
  return engine::Quaternion((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::string JsonHelper::FormatJson(std::string_view str) {
  std::string out;
  out.reserve(str.size() * 2);
  bool quoted = false;
  int level = 0;
  for (std::size_t i = 0; i < str.size(); ++i) {
    const char ch = str[i];
    if (ch == '"') {
      out += ch;
      std::size_t backslashes = 0;
      // Counts the backslashes directly before the quote. An even count means they escape each
      // other and the quote opens or closes a string; an odd count means the quote itself is
      // escaped. After one backslash the string goes on, after two it ends.
      for (std::size_t k = i; k > 0 && str[k - 1] == '\\'; --k) ++backslashes;
      if (backslashes % 2 == 0) quoted = !quoted;
      continue;
    }
    if (quoted) {
      out += ch;
      continue;
    }
    switch (ch) {
      case '{':
      case '[':
        out += ch;
        out += '\n';
        AppendIndent(out, ++level);
        break;
      case '}':
      case ']':
        out += '\n';
        // The level drops before the indent is written, so a closer sits one step left of its
        // contents. It stops at 0, so a surplus closer does not reduce the indent of a later
        // opener.
        if (level > 0) --level;
        AppendIndent(out, level);
        out += ch;
        break;
      case ',':
        out += ch;
        out += '\n';
        AppendIndent(out, level);
        break;
      case ':':
        out += ch;
        out += ' ';
        break;
      default: out += ch; break;
    }
  }
  return out;
}

}  // namespace Skarnvald
