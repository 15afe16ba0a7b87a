#pragma once
// One REST call of the client: what goes out, the handlers, and what the last attempt
// brought back. Owned (shared) by the attempts in flight and the handlers still to run.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/enum_table.h"
#include "engine/data/json.h"
#include "engine/net/http.h"
#include "game/model/json_value.h"
#include "online/handler.h"

namespace Skarnvald {

enum class ErrorType { CALL_ERROR = 10, PARSE_ERROR = 20, SUCCESS_ERROR = 30 };
inline constexpr engine::EnumEntry<ErrorType> kErrorTypeEntries[] = {SKV_ENUM_ENTRY(ErrorType, CALL_ERROR),
                                                                     SKV_ENUM_ENTRY(ErrorType, PARSE_ERROR),
                                                                     SKV_ENUM_ENTRY(ErrorType, SUCCESS_ERROR)};
constexpr std::span<const engine::EnumEntry<ErrorType>> EnumEntries(ErrorType) { return kErrorTypeEntries; }

enum class Method { POST = 0, GET = 1, PUT = 2, DELETE = 3 };

// "CALL_ERROR", "PARSE_ERROR", "SUCCESS_ERROR" (the names error reports carry).
std::string ErrorTypeName(ErrorType type);

// Ordered text fields: setting a key again replaces its value in place.
class FieldMap {
 public:
  FieldMap() = default;
  FieldMap(std::initializer_list<std::pair<std::string, std::string>> fields);

  void Set(std::string_view key, std::string value);
  const std::string* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }
  const engine::HttpFields& fields() const { return fields_; }

 private:
  engine::HttpFields fields_;
};

// A form as posted: fields in order, appended (a key may repeat).
class Form {
 public:
  Form() = default;
  explicit Form(engine::HttpFields fields) : fields_(std::move(fields)) {}
  void AddField(std::string key, std::string value) { fields_.emplace_back(std::move(key), std::move(value)); }
  const engine::HttpFields& fields() const { return fields_; }

 private:
  engine::HttpFields fields_;
};

class Request : public std::enable_shared_from_this<Request> {
 public:
  using SuccessHandler = Handler<const engine::Json&>;
  using SuccessRequestHandler = Handler<Request&>;
  using FailHandler = Handler<const std::string&>;

  engine::Http::Id http = 0;  // the attempt in flight (0 when none)
  Method method = Method::POST;
  std::string apiFunction;
  std::optional<FieldMap> dictionary;
  std::optional<JsonObject> json;
  std::optional<Form> form;
  bool getTexture = false;
  std::string texture;  // the downloaded image's bytes
  bool silent = false;
  std::int32_t count = 0;
  engine::Json response;
  SuccessHandler OnSuccess;
  SuccessRequestHandler OnSuccessRequest;
  FailHandler OnFail;
  std::int32_t code = 0;
  std::optional<std::string> exception;  // the failure caught while parsing or handling
  std::string error;                     // the HTTP layer's error text of the last failure

  // What the last attempt brought back.
  std::string text;
  engine::HttpFields headers;
  // The address of the last attempt (query included for GET), the API token's value
  // masked, so it can be logged and reported.
  std::string url;
};

}  // namespace Skarnvald
