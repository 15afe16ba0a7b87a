#pragma once
// The arguments of a page: values of any type under text keys, plus a JSON object.
// Shared by the page being shown and its history entry, so going back shows the page
// with the very options it had.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/json.h"

namespace Skarnvald {

class PageOptions {
 public:
  PageOptions() = default;

  static std::shared_ptr<PageOptions> GetInstance() { return std::make_shared<PageOptions>(); }
  template <typename T>
  static std::shared_ptr<PageOptions> GetInstance(std::string key, T value) {
    auto o = GetInstance();
    o->Add(std::move(key), std::move(value));
    return o;
  }

  // Inserts or replaces.
  PageOptions& Add(std::string key, std::any value);
  PageOptions& Add(std::string key, const char* value) {
    return value ? Add(std::move(key), std::any(std::string(value))) : Add(std::move(key), std::any(nullptr));
  }
  PageOptions& Add(std::string key, std::nullptr_t) { return Add(std::move(key), std::any(nullptr)); }
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

  // The value's text form ("" for a stored null), or `def` when the key is absent.
  std::string GetString(std::string_view key, std::string def = {}) const;
  // The text form parsed as a whole decimal number; `def` when absent or not a number.
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  std::int64_t GetLong(std::string_view key, std::int64_t def = 0) const;
  // The stored boolean; false when absent or not a boolean.
  bool GetBool(std::string_view key) const;
  std::any GetObject(std::string_view key, std::any def = {}) const;

  const engine::Json& Data() const { return data_; }
  PageOptions& SetData(engine::Json data) {
    data_ = std::move(data);
    return *this;
  }
  std::size_t size() const { return values_.size(); }

 private:
  std::map<std::string, std::any, std::less<>> values_;
  engine::Json data_;
};

using PageOptionsPtr = std::shared_ptr<PageOptions>;

}  // namespace Skarnvald
