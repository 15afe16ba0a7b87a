/*
 * Pairs a vector of entries with a hash index from each key to its position in that vector.
 * Iteration walks the vector, while look-ups go through the index and turn the position into an
 * iterator. The insertion methods all end in try_emplace, which adds to both containers, and erase
 * renumbers the index to match. Both must stay the same size, with each index value naming the
 * slot that holds its key.
 */
#pragma once
// A map that iterates in the order its keys were first inserted, with hashed
// look-ups. Entries live in a vector, so inserting may move them: keep keys, not
// iterators or references, across inserts. Erasing is linear (the small maps this
// serves rarely erase).
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Skarnvald {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class InsertionOrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using size_type = std::size_t;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  InsertionOrderedMap() = default;
  InsertionOrderedMap(std::initializer_list<std::pair<Key, Value>> entries) {
    // The first of two equal keys wins: {{"x", 1}, {"x", 2}} yields one entry with value 1.
    for (const auto& [key, value] : entries) try_emplace(key, value);
  }
  // Member-wise copying works because the index stores positions, not pointers or iterators into
  // the source's vector.
  InsertionOrderedMap(const InsertionOrderedMap&) = default;
  InsertionOrderedMap(InsertionOrderedMap&&) noexcept = default;
  // value_type has a const key, so the vector cannot assign element-wise.
  InsertionOrderedMap& operator=(const InsertionOrderedMap& other) {
    if (this != &other) {
      // The copy is made before anything here changes, so if copying throws, this map keeps its
      // contents.
      InsertionOrderedMap copy(other);
      swap(copy);
    }
    return *this;
  }
  InsertionOrderedMap& operator=(InsertionOrderedMap&& other) noexcept {
    swap(other);
    // After the swap the source holds this map's old entries; clearing destroys them and leaves
    // the source empty.
    other.clear();
    return *this;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const_iterator cbegin() const { return entries_.cbegin(); }
  const_iterator cend() const { return entries_.cend(); }

  size_type size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator find(const Key& key) {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  const_iterator find(const Key& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  size_type count(const Key& key) const { return index_.count(key); }
  bool contains(const Key& key) const { return index_.count(key) != 0; }

  Value& at(const Key& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("InsertionOrderedMap::at");
    return it->second;
  }
  const Value& at(const Key& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("InsertionOrderedMap::at");
    return it->second;
  }

  // A new key goes to the end; a known key keeps its place and its value.
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    // The position is the size before the append. With three entries, a new key gets position 3,
    // the slot emplace_back fills next.
    auto [slot, added] = index_.try_emplace(key, entries_.size());
    if (!added) return {entries_.begin() + static_cast<std::ptrdiff_t>(slot->second), false};
    try {
      // Piecewise construction builds the value in place from the arguments; with no arguments it
      // is value-initialized, so an int starts at 0.
      entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                            std::forward_as_tuple(std::forward<Args>(args)...));
    } catch (...) {
      // If building the entry throws, the index must drop the key again, or it would point past
      // the end of the vector.
      index_.erase(slot);
      throw;
    }
    return {entries_.end() - 1, true};
  }
  template <typename V>
  std::pair<iterator, bool> emplace(const Key& key, V&& value) {
    return try_emplace(key, std::forward<V>(value));
  }
  std::pair<iterator, bool> insert(const std::pair<Key, Value>& entry) {
    return try_emplace(entry.first, entry.second);
  }
  template <typename V>
  std::pair<iterator, bool> insert_or_assign(const Key& key, V&& value) {
    auto result = try_emplace(key, std::forward<V>(value));
    // Forwarding a second time is sound because try_emplace leaves its arguments untouched when
    // the key is already known.
    if (!result.second) result.first->second = std::forward<V>(value);
    return result;
  }
  // Looking up an absent key inserts it, so use find or at for reads that must not grow the map.
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  // Keeps the order of the others.
  size_type erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return 0;
    const std::size_t position = it->second;
    index_.erase(it);
    // The vector is rebuilt because its own erase would assign entries over each other, which the
    // const key forbids.
    std::vector<value_type> rest;
    rest.reserve(entries_.size() - 1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (i == position) continue;
      // Entries behind the gap move down by one: erasing position 1 of c, a, b changes the index
      // of b from 2 to 1.
      if (i > position) --index_[entries_[i].first];
      // The const key has to be copied, but the value can be moved.
      rest.emplace_back(entries_[i].first, std::move(entries_[i].second));
    }
    entries_ = std::move(rest);
    return 1;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }
  void reserve(size_type n) {
    entries_.reserve(n);
    index_.reserve(n);
  }
  void swap(InsertionOrderedMap& other) noexcept {
    entries_.swap(other.entries_);
    index_.swap(other.index_);
  }

  // Same entries in the same order.
  friend bool operator==(const InsertionOrderedMap& a, const InsertionOrderedMap& b) {
    return a.entries_ == b.entries_;
  }

 private:
  std::vector<value_type> entries_;
  std::unordered_map<Key, std::size_t, Hash> index_;
};

}  // namespace Skarnvald
