#pragma once
// Links between layers. A lower layer owns a small interface for what it must ask of a
// higher one (the battle core asks for the battle page, the session store tells the front
// end that the tutorial is done); the higher layer implements it, and the client's start-up
// (the composition root, client/) connects the two here. Tests provide their fakes the same
// way.
//
// The links live in the world, so a new world (each test) starts with none and nothing needs
// resetting. A consumer that finds no link behaves as the running client would without that
// subsystem (no battle page: the match goes on without one), and the start-up checks that
// every link it declares as needed is provided: a missing one is a clear start-up error.
//
//   engine::Links::Of(world).Provide<IBattlePage>(page);
//   if (auto* page = engine::Links::Get<IBattlePage>()) page->ShowBattlePage(...);
//
// Main thread only. The links hold plain pointers: a provider that can die before the world
// withdraws itself (Withdraw only removes the pointer it gave).
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Links : public WorldService {
 public:
  explicit Links(World&) {}

  static Links& Of(World& world) { return world.Service<Links>(); }
  // The links of the current world; null when there is no world.
  static Links* Current() {
    World* w = World::Current();
    return w ? &Of(*w) : nullptr;
  }
  // The current world's link of type I, or null.
  template <typename I>
  static I* Get() {
    World* w = World::Current();
    Links* links = w ? w->FindService<Links>() : nullptr;
    return links ? links->Find<I>() : nullptr;
  }

  // Connects (or replaces) the link; null removes it.
  template <typename I>
  void Provide(I* impl) {
    if (impl)
      slots_[std::type_index(typeid(I))] = impl;
    else
      slots_.erase(std::type_index(typeid(I)));
  }
  // Removes the link only while it is still `impl` (a later provider keeps its link).
  template <typename I>
  void Withdraw(const I* impl) {
    auto it = slots_.find(std::type_index(typeid(I)));
    if (it != slots_.end() && it->second == impl) slots_.erase(it);
  }
  template <typename I>
  I* Find() const {
    auto it = slots_.find(std::type_index(typeid(I)));
    return it == slots_.end() ? nullptr : static_cast<I*>(it->second);
  }
  template <typename I>
  bool Has() const {
    return Find<I>() != nullptr;
  }

  // Start-up check. `Need<I>(what)` records a link the running client must have, with
  // what provides it; `Absent<I>(why)` records one that is knowingly left out (a subsystem
  // not built yet). Unmet() lists every needed link that is not provided, as
  // "<interface>: <what>".
  template <typename I>
  void Need(std::string what) {
    needs_.push_back({std::type_index(typeid(I)), TypeName(typeid(I)), std::move(what)});
  }
  template <typename I>
  void Absent(std::string why) {
    absent_.push_back(TypeName(typeid(I)) + ": " + std::move(why));
    absentTypes_.push_back(std::type_index(typeid(I)));
  }
  // Whether I was declared knowingly absent (its consumers then go on quietly without it).
  template <typename I>
  bool IsAbsent() const {
    for (const auto& t : absentTypes_)
      if (t == std::type_index(typeid(I))) return true;
    return false;
  }
  std::vector<std::string> Unmet() const {
    std::vector<std::string> out;
    for (const auto& n : needs_)
      if (!slots_.count(n.type)) out.push_back(n.name + ": " + n.what);
    return out;
  }
  const std::vector<std::string>& KnownAbsent() const { return absent_; }

  // A readable name of a type ("Skarnvald::IBattlePage").
  static std::string TypeName(const std::type_info& type);

 private:
  struct Need_ {
    std::type_index type;
    std::string name;
    std::string what;
  };
  std::unordered_map<std::type_index, void*> slots_;
  std::vector<Need_> needs_;
  std::vector<std::string> absent_;
  std::vector<std::type_index> absentTypes_;
};

}  // namespace engine
