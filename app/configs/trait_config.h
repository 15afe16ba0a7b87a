#pragma once
// Captain traits by number, as the captain help page shows them.
#include <string>
#include <vector>

namespace Skarnvald {

class TraitConfig {
 public:
  struct Trait {
    int ID = 0;
    std::string sprite;
    std::string nameText;
    std::string descriptionText;
  };

  // Nothing sets it; pages hold a config of their own.
  static inline TraitConfig* Instance = nullptr;

  std::vector<Trait> traitList;

  // The first trait with that ID, in list order; null when there is none.
  const Trait* GetTraitInfo(int ID) const {
    for (const Trait& t : traitList)
      if (t.ID == ID) return &t;
    return nullptr;
  }
};

}  // namespace Skarnvald
