/*
 * Parses JSON text into pooled simdjson documents and answers the lookups and conversions that the
 * inline readers leave over. A parse takes a spare document from the pool or makes one, copies the
 * text in, and returns a root view sharing ownership; when the last view goes, the deleter hands
 * the document back. Lookups walk the tape words directly, while size, text output and the slow
 * getters rebuild a simdjson element from the view's document and index. The pool is shared
 * between threads under a mutex, and the parser is one per thread.
 */
#include "engine/data/json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include <simdjson.h>

namespace engine {

// Views keep a raw pointer to `tape` inside this object, so a Doc must stay at one address while a
// view of it exists.
struct Json::Doc {
  Tape tape;  // into `document`, set after each parse
  // The text with simdjson's padding; its capacity is kept when a document is reused.
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;
  simdjson::dom::document document;
};

// Builds simdjson elements for the slow paths: an element is a (document, tape index)
// pair, which is all a view needs to know.
struct JsonAccess {
  // Mirrors the fields of a simdjson element for the memcpy both ways, so their order must match
  // too; the assert below compares sizes.
  struct TapeRef {
    const simdjson::dom::document* doc;
    std::size_t index;
  };
  static_assert(sizeof(TapeRef) == sizeof(simdjson::dom::element), "element is no longer a tape reference");

  static simdjson::dom::element Element(const Json& j) {
    simdjson::dom::element e;
    const TapeRef ref{&j.Owner()->document, j.index_};
    std::memcpy(static_cast<void*>(&e), &ref, sizeof(ref));
    return e;
  }
  static std::size_t IndexOf(const simdjson::dom::element& e) {
    TapeRef ref;
    std::memcpy(&ref, static_cast<const void*>(&e), sizeof(ref));
    return ref.index;
  }
  static Json At(const Json& j, std::size_t index) { return Json(j.Owner(), j.tape_, index); }
  static Json Root(std::shared_ptr<const Json::Doc> doc, std::size_t index) {
    // Taken before `doc` is moved from. The address stays good because the move transfers
    // ownership and leaves the Doc in place.
    const Json::Tape* tape = &doc->tape;
    return Json(std::move(doc), tape, index);
  }
};

namespace {

simdjson::dom::parser& ThreadParser() {
  // A simdjson parser cannot run two parses at once, hence one per thread. Results are written
  // into the caller's document, so a later parse here leaves existing views alone.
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
    // Leaves `spare_` null, so a second caller gets null and Parse makes a new Doc.
    return std::move(spare_);
  }
  void Give(Json::Doc* doc) {
    // Declared before the lock and so destroyed after it: the document that loses the swap is
    // freed once the mutex is released.
    std::unique_ptr<Json::Doc> owned(doc);
    std::lock_guard<std::mutex> lock(mutex_);
    // At most one spare is kept, the one with more text capacity. With a spare of 1000 bytes, a
    // returning 4000-byte document replaces it; on a tie the present spare stays.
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

Json Json::Parse(std::string_view text, std::string* error) {
  std::unique_ptr<Doc> owned = Pool().Take();
  if (!owned) owned = std::make_unique<Doc>();
  const std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
  // The old text is not carried over when the buffer grows, since it is overwritten below anyway.
  if (owned->capacity < needed) {
    owned->bytes.reset(new char[needed]);
    owned->capacity = needed;
  }
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!text.empty()) std::memcpy(owned->bytes.get(), text.data(), text.size());
  // simdjson may read past the end of the text, and a reused buffer still holds earlier text
  // there.
  std::memset(owned->bytes.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
  // From here on each way out, a failed parse included, returns the document to the pool.
  std::shared_ptr<Doc> doc(owned.release(), [](Doc* d) { Pool().Give(d); });
  auto& parser = ThreadParser();
  // The final `false` tells simdjson not to make its own padded copy, which is right only because
  // `bytes` already has the padding.
  auto result =
      parser.parse_into_document(doc->document, reinterpret_cast<const uint8_t*>(doc->bytes.get()), text.size(), false);
  if (result.error()) {
    if (error) *error = simdjson::error_message(result.error());
    return Json();
  }
  // The parse may have reallocated these buffers, so pointers from the document's previous use
  // cannot be kept.
  doc->tape.words = doc->document.tape.get();
  doc->tape.strings = doc->document.string_buf.get();
  const std::size_t root = JsonAccess::IndexOf(result.value_unsafe());
  if (error) error->clear();
  return JsonAccess::Root(std::shared_ptr<const Doc>(std::move(doc)), root);
}

Json Json::operator[](std::string_view key) const {
  if (!tape_ || Tag() != '{') return Json();
  const std::uint64_t* words = tape_->words;
  // The cast drops the tag and the element count in the high half. For {"a":1} the brace is word 1
  // and holds 6, so `end` is 5; the key is word 2 and its value starts at word 3. If the key
  // differs, After steps from 3 to 5 and the loop stops.
  const std::size_t end = static_cast<std::uint32_t>(words[index_]) - 1;
  for (std::size_t i = index_ + 1; i < end; i = After(words, i + 1)) {
    if (StringAt(words[i]) == key) return JsonAccess::At(*this, i + 1);
  }
  return Json();
}

Json Json::operator[](std::size_t index) const {
  if (!tape_ || Tag() != '[') return Json();
  const std::uint64_t* words = tape_->words;
  const std::size_t end = static_cast<std::uint32_t>(words[index_]) - 1;
  std::size_t i = index_ + 1;
  // Each call walks from the start, so indexing through a whole array takes quadratic time;
  // ForEachElement avoids that. An index past the last element stops at `end` and gives a missing
  // view.
  for (std::size_t n = 0; i < end && n < index; ++n) i = After(words, i);
  if (i >= end) return Json();
  return JsonAccess::At(*this, i);
}

std::size_t Json::size() const {
  if (!tape_) return 0;
  auto e = JsonAccess::Element(*this);
  simdjson::dom::array arr;
  // `get` returns an error code, so zero means the kind matched. simdjson's stored count saturates
  // at 0xFFFFFF, which caps the size reported for huge containers.
  if (!e.get_array().get(arr)) return arr.size();
  simdjson::dom::object obj;
  if (!e.get_object().get(obj)) return obj.size();
  return 0;
}

std::vector<Json> Json::Elements() const {
  std::vector<Json> out;
  if (!IsArray()) return out;
  out.reserve(size());
  // The walk lends `v`; copying it into the vector makes it hold the document, so the results can
  // outlive this view.
  ForEachElement([&](const Json& v) { out.push_back(v); });
  return out;
}

std::vector<std::pair<std::string, Json>> Json::Members() const {
  std::vector<std::pair<std::string, Json>> out;
  if (!IsObject()) return out;
  out.reserve(size());
  ForEachMember([&](std::string_view key, const Json& v) { out.emplace_back(std::string(key), v); });
  return out;
}

namespace {

// Tries an integer first, then a double, and needs the whole trimmed text to match. " +17 " gives
// 17 with `is_int` set; in "2.5" the integer read stops at the dot, so the double read decides.
// `iout` means something only when `is_int` is true, while `out` is set on each success.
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
  // from_chars also reads "inf" and "nan"; the finite check turns those down.
  if (d.ec == std::errc() && d.ptr == body.data() + body.size() && std::isfinite(out)) {
    is_int = false;
    return true;
  }
  return false;
}

std::int64_t TruncateToInt64(double d, std::int64_t def) {
  if (!std::isfinite(d)) return def;
  // Casting a double outside the int64 range is undefined. The bound rounds to 2^63, and -2^63
  // itself also gives the default. Within range the cast drops the fraction: -2.9 becomes -2.
  if (d >= 9.2233720368547758e18 || d <= -9.2233720368547758e18) return def;
  return static_cast<std::int64_t>(d);
}

}  // namespace

std::int64_t Json::GetInt64Slow(std::int64_t def) const {
  if (!tape_) return def;
  auto e = JsonAccess::Element(*this);
  switch (e.type()) {
    case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64: {
      auto u = e.get_uint64().value_unsafe();
      // A value such as 18446744073709551615 does not fit and gives the default instead of
      // wrapping negative.
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? def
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

int Json::GetIntSlow(int def) const {
  if (!tape_) return def;
  // The int64 minimum serves as the "no value" mark. It cannot hide a real result, because that
  // number is outside int range and would give the default too.
  std::int64_t v = GetInt64Slow(std::numeric_limits<std::int64_t>::min());
  if (v == std::numeric_limits<std::int64_t>::min()) return def;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return def;
  return static_cast<int>(v);
}

double Json::GetDoubleSlow(double def) const {
  if (!tape_) return def;
  auto e = JsonAccess::Element(*this);
  switch (e.type()) {
    case simdjson::dom::element_type::INT64: return static_cast<double>(e.get_int64().value_unsafe());
    // Integers above 2^53 may be rounded to the nearest double.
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

bool Json::GetBoolSlow(bool def) const {
  if (!tape_) return def;
  auto e = JsonAccess::Element(*this);
  switch (e.type()) {
    case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe();
    case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe() != 0;
    case simdjson::dom::element_type::UINT64: return e.get_uint64().value_unsafe() != 0;
    case simdjson::dom::element_type::DOUBLE: return e.get_double().value_unsafe() != 0.0;
    case simdjson::dom::element_type::STRING: {
      std::string_view s = e.get_string().value_unsafe();
      // Only these spellings count; a string such as "1" gives the default, although the number 1
      // reads as true.
      if (s == "true" || s == "True" || s == "TRUE") return true;
      if (s == "false" || s == "False" || s == "FALSE") return false;
      return def;
    }
    default: return def;
  }
}

std::string Json::GetString(std::string def) const {
  if (!tape_) return def;
  auto e = JsonAccess::Element(*this);
  switch (e.type()) {
    case simdjson::dom::element_type::STRING: return std::string(e.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64: return std::to_string(e.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64: return std::to_string(e.get_uint64().value_unsafe());
    // std::to_string would write 2.5 as "2.500000"; minify gives the JSON form "2.5".
    case simdjson::dom::element_type::DOUBLE: return simdjson::minify(e);
    case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe() ? "true" : "false";
    default: return def;
  }
}

std::string Json::ToString() const {
  if (!tape_) return {};
  // Strings come out quoted and escaped here, unlike in GetString, and a JSON null gives "null".
  return simdjson::minify(JsonAccess::Element(*this));
}

}  // namespace engine
