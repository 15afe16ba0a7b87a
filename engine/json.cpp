/*
 * Parses JSON text into a reference-counted simdjson document and reads it through small views,
 * each a shared pointer to the document plus the raw bytes of one element. Parse takes a spare
 * document from a pool, copies the text in and parses it with the calling thread's parser; when
 * the last view goes, the document returns to the pool. The readers rebuild the element from its
 * bytes and turn a missing value or wrong kind into a default, an empty result or a missing view.
 */
#include "engine/json.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace engine {

// Elements point back at `document`, so a Doc must stay at one address while views of it exist; it
// is handed around by pointer and not moved.
struct Json::Doc {
  // The text with simdjson's padding; its capacity is kept when a document is reused.
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;
  simdjson::dom::document document;
};

// Json::elem_ is 16 bytes, and a larger element would make the constructor's memcpy write past it.
static_assert(sizeof(simdjson::dom::element) <= 16, "element storage too small");

namespace {

// Callers check has_elem_ first: the zeroed storage of a missing view does not describe a usable
// element.
simdjson::dom::element ElemOf(const unsigned char* storage) {
  simdjson::dom::element e;
  std::memcpy(static_cast<void*>(&e), storage, sizeof(e));
  return e;
}

// A parser keeps working buffers and cannot serve two parses at once, so each thread reuses its
// own without a lock.
simdjson::dom::parser& ThreadParser() {
  thread_local simdjson::dom::parser parser;
  return parser;
}

// A document whose last view is gone is kept for the next parse, so a large message
// does not fetch and touch fresh memory for its text and tape every time. Views may
// be released on any thread.
class DocPool {
 public:
  std::unique_ptr<Json::Doc> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Moving out leaves the slot null, so a second Take before the next Give gets null and Parse
    // allocates a new document.
    return std::move(spare_);
  }
  void Give(Json::Doc* doc) {
    // Declared before the lock, so whatever it still holds on return is freed after the mutex is
    // released.
    std::unique_ptr<Json::Doc> owned(doc);
    std::lock_guard<std::mutex> lock(mutex_);
    // The larger text buffer stays: with a spare of 100 bytes and a returned one of 5000, the 5000
    // is kept.
    if (!spare_ || spare_->capacity < owned->capacity) std::swap(spare_, owned);
    // `owned` (the smaller one) is freed here, under the lock: it is not referenced.
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<Json::Doc> spare_;
};

DocPool& Pool() {
  static DocPool* pool = new DocPool();  // never destroyed: views may outlive statics
  return *pool;
}

}  // namespace

Json::Json(std::shared_ptr<const Doc> doc, const void* element_storage) : doc_(std::move(doc)) {
  std::memcpy(elem_, element_storage, sizeof(simdjson::dom::element));
  has_elem_ = true;
}

Json Json::Parse(std::string_view text, std::string* error) {
  std::unique_ptr<Doc> owned = Pool().Take();
  if (!owned) owned = std::make_unique<Doc>();
  const std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
  if (owned->capacity < needed) {
    owned->bytes.reset(new char[needed]);
    owned->capacity = needed;
  }
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!text.empty()) std::memcpy(owned->bytes.get(), text.data(), text.size());
  // simdjson may read past the end of the text, and a reused buffer can still hold an earlier,
  // longer text there.
  std::memset(owned->bytes.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
  // From here every exit recycles the document: on a failed parse this is the last reference, so
  // the deleter gives it back at once.
  std::shared_ptr<Doc> doc(owned.release(), [](Doc* d) { Pool().Give(d); });
  auto& parser = ThreadParser();
  // Parsing goes into the document's own storage and not the parser's, so this thread's next parse
  // leaves existing views intact. The final false tells simdjson not to make its own padded copy,
  // as the padding is already there.
  auto result = parser.parse_into_document(doc->document, reinterpret_cast<const uint8_t*>(doc->bytes.get()),
                                           text.size(), false);
  if (result.error()) {
    if (error) *error = simdjson::error_message(result.error());
    return Json();
  }
  simdjson::dom::element root = result.value_unsafe();
  if (error) error->clear();
  return Json(std::shared_ptr<const Doc>(std::move(doc)), &root);
}

Json::Type Json::type() const {
  if (!has_elem_) return Type::Missing;
  switch (ElemOf(elem_).type()) {
    case simdjson::dom::element_type::ARRAY: return Type::Array;
    case simdjson::dom::element_type::OBJECT: return Type::Object;
    case simdjson::dom::element_type::INT64:
    // simdjson reports UINT64 for integers above the int64 maximum, so a value can be Int and
    // still make GetInt64 return its default.
    case simdjson::dom::element_type::UINT64: return Type::Int;
    case simdjson::dom::element_type::DOUBLE: return Type::Double;
    case simdjson::dom::element_type::STRING: return Type::String;
    case simdjson::dom::element_type::BOOL: return Type::Bool;
    case simdjson::dom::element_type::NULL_VALUE: return Type::Null;
  }
  return Type::Missing;
}

Json Json::operator[](std::string_view key) const {
  if (!has_elem_) return Json();
  auto e = ElemOf(elem_);
  simdjson::dom::object obj;
  // A nonzero error code means this is not an object; the same test guards the other container
  // reads.
  if (e.get_object().get(obj)) return Json();
  // The scan is linear and stops at the first match, so a repeated key gives its earliest value.
  for (auto field : obj) {
    if (field.key == key) return Json(doc_, &field.value);
  }
  return Json();
}

Json Json::operator[](std::size_t index) const {
  if (!has_elem_) return Json();
  auto e = ElemOf(elem_);
  simdjson::dom::array arr;
  if (e.get_array().get(arr)) return Json();
  simdjson::dom::element v;
  // simdjson walks the array from its start to reach an index, so looping by index is quadratic;
  // ForEachElement or Elements visits each value once.
  if (arr.at(index).get(v)) return Json();
  return Json(doc_, &v);
}

std::size_t Json::size() const {
  if (!has_elem_) return 0;
  auto e = ElemOf(elem_);
  simdjson::dom::array arr;
  // An error code of zero means success, hence the negation. simdjson's stored count saturates at
  // 16777215, so a larger container reports that number.
  if (!e.get_array().get(arr)) return arr.size();
  simdjson::dom::object obj;
  if (!e.get_object().get(obj)) return obj.size();
  return 0;
}

std::vector<Json> Json::Elements() const {
  std::vector<Json> out;
  if (!has_elem_) return out;
  simdjson::dom::array arr;
  if (ElemOf(elem_).get_array().get(arr)) return out;
  out.reserve(arr.size());
  for (simdjson::dom::element v : arr) out.push_back(Json(doc_, &v));
  return out;
}

std::vector<std::pair<std::string, Json>> Json::Members() const {
  std::vector<std::pair<std::string, Json>> out;
  if (!has_elem_) return out;
  simdjson::dom::object obj;
  if (ElemOf(elem_).get_object().get(obj)) return out;
  out.reserve(obj.size());
  for (auto field : obj) out.emplace_back(std::string(field.key), Json(doc_, &field.value));
  return out;
}

namespace {

// Tries the whole text as an integer first, so large int64 values stay exact in `iout`, then as a
// double. "17" gives an integer; "12.5" stops at the point and falls through, as does an integer
// too big for int64. Trailing characters fail both tries.
bool ParseNumberText(std::string_view s, double& out, bool& is_int, std::int64_t& iout) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  // from_chars does not accept a leading plus sign.
  std::string_view body = s.front() == '+' ? s.substr(1) : s;
  auto r = std::from_chars(body.data(), body.data() + body.size(), iout);
  if (r.ec == std::errc() && r.ptr == body.data() + body.size()) {
    is_int = true;
    out = static_cast<double>(iout);
    return true;
  }
  auto d = std::from_chars(body.data(), body.data() + body.size(), out);
  // from_chars also reads "inf" and "nan", which the finite check turns away.
  if (d.ec == std::errc() && d.ptr == body.data() + body.size() && std::isfinite(out)) {
    is_int = false;
    return true;
  }
  return false;
}

std::int64_t TruncateToInt64(double d, std::int64_t def) {
  if (!std::isfinite(d)) return def;
  // The bound is 2^63, the first double above the int64 range; casting a value outside the range
  // is undefined. Exactly -2^63 gives the default as well.
  if (d >= 9.2233720368547758e18 || d <= -9.2233720368547758e18) return def;
  return static_cast<std::int64_t>(d);
}

}  // namespace

std::int64_t Json::GetInt64(std::int64_t def) const {
  if (!has_elem_) return def;
  auto e = ElemOf(elem_);
  switch (e.type()) {
    case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64: {
      auto u = e.get_uint64().value_unsafe();
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? def
                 : static_cast<std::int64_t>(u);
    }
    case simdjson::dom::element_type::DOUBLE: return TruncateToInt64(e.get_double().value_unsafe(), def);
    case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe() ? 1 : 0;
    case simdjson::dom::element_type::STRING: {
      double d;
      bool is_int;
      std::int64_t i;
      if (!ParseNumberText(e.get_string().value_unsafe(), d, is_int, i)) return def;
      return is_int ? i : TruncateToInt64(d, def);
    }
    default: return def;
  }
}

int Json::GetInt(int def) const {
  if (!has_elem_) return def;
  // The int64 minimum stands for "no value". A real one also lies outside int, so it would give
  // the default anyway. Values are not clamped or wrapped: 3000000000 does not fit a 32-bit int
  // and gives `def`.
  std::int64_t v = GetInt64(std::numeric_limits<std::int64_t>::min());
  if (v == std::numeric_limits<std::int64_t>::min()) return def;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return def;
  return static_cast<int>(v);
}

double Json::GetDouble(double def) const {
  if (!has_elem_) return def;
  auto e = ElemOf(elem_);
  switch (e.type()) {
    case simdjson::dom::element_type::INT64: return static_cast<double>(e.get_int64().value_unsafe());
    // Integers beyond 2^53 may be rounded, here and in the INT64 case.
    case simdjson::dom::element_type::UINT64: return static_cast<double>(e.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE: return e.get_double().value_unsafe();
    case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe() ? 1.0 : 0.0;
    case simdjson::dom::element_type::STRING: {
      double d;
      bool is_int;
      std::int64_t i;
      return ParseNumberText(e.get_string().value_unsafe(), d, is_int, i) ? d : def;
    }
    default: return def;
  }
}

bool Json::GetBool(bool def) const {
  if (!has_elem_) return def;
  auto e = ElemOf(elem_);
  switch (e.type()) {
    case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe();
    case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe() != 0;
    case simdjson::dom::element_type::UINT64: return e.get_uint64().value_unsafe() != 0;
    case simdjson::dom::element_type::DOUBLE: return e.get_double().value_unsafe() != 0.0;
    case simdjson::dom::element_type::STRING: {
      std::string_view s = e.get_string().value_unsafe();
      // Only these spellings count: the string "1" gives the default, while the number 1 reads as
      // true.
      if (s == "true" || s == "True" || s == "TRUE") return true;
      if (s == "false" || s == "False" || s == "FALSE") return false;
      return def;
    }
    default: return def;
  }
}

std::string Json::GetString(std::string def) const {
  if (!has_elem_) return def;
  auto e = ElemOf(elem_);
  switch (e.type()) {
    case simdjson::dom::element_type::STRING: return std::string(e.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64: return std::to_string(e.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64: return std::to_string(e.get_uint64().value_unsafe());
    // minify writes 2.5 as "2.5", where std::to_string would pad it to "2.500000".
    case simdjson::dom::element_type::DOUBLE: return simdjson::minify(e);
    case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe() ? "true" : "false";
    default: return def;
  }
}

// The text lives in the document, so the result is valid only while some view still holds that
// document. A missing value, another kind and an empty string look the same here.
std::string_view Json::GetStringView() const {
  if (!has_elem_) return {};
  auto e = ElemOf(elem_);
  std::string_view s;
  if (e.get_string().get(s)) return {};
  return s;
}

// One view is reused for every member or element, so the walk neither allocates nor
// touches the document's reference count per value.
void Json::ForEachMemberImpl(void* ctx, void (*fn)(void*, std::string_view, const Json&)) const {
  if (!has_elem_) return;
  simdjson::dom::object obj;
  if (ElemOf(elem_).get_object().get(obj)) return;
  // Starts as a copy of this container to take one reference to the document; its element bytes
  // are replaced before each call. That reference also keeps the document alive if the visitor
  // resets the view being walked.
  Json value(doc_, elem_);
  for (auto field : obj) {
    std::memcpy(value.elem_, static_cast<const void*>(&field.value), sizeof(simdjson::dom::element));
    fn(ctx, field.key, value);
  }
}

void Json::ForEachElementImpl(void* ctx, void (*fn)(void*, const Json&)) const {
  if (!has_elem_) return;
  simdjson::dom::array arr;
  if (ElemOf(elem_).get_array().get(arr)) return;
  Json value(doc_, elem_);
  for (simdjson::dom::element v : arr) {
    std::memcpy(value.elem_, static_cast<const void*>(&v), sizeof(simdjson::dom::element));
    fn(ctx, value);
  }
}

std::string Json::ToString() const {
  // Missing gives an empty string, while a JSON null gives "null".
  if (!has_elem_) return {};
  return simdjson::minify(ElemOf(elem_));
}

}  // namespace engine
