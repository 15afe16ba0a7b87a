#pragma once
// What the match state and the parser ask of the running battle: the battlefield of the
// loaded scene and the kind of battle. The battle manager provides it as a link
// (engine/core/links.h) while it lives; without one a match has no battlefield and is an
// online one.
#include <string>

#include "engine/core/links.h"

namespace Skarnvald {

class IBattlefieldController;

class BattleLinks {
 public:
  virtual ~BattleLinks() = default;
  virtual IBattlefieldController* BattlefieldController() const = 0;
  virtual bool IsLocalBattle() const = 0;
  virtual bool IsTutorialBattle() const = 0;
  // The own side of local battles: the user id when signed in, else "1".
  virtual std::string LocalPlayerOneID() const = 0;

  static IBattlefieldController* GetBattlefieldController() {
    const BattleLinks* links = engine::Links::Get<BattleLinks>();
    return links ? links->BattlefieldController() : nullptr;
  }
  static bool GetIsLocalBattle() {
    const BattleLinks* links = engine::Links::Get<BattleLinks>();
    return links && links->IsLocalBattle();
  }
  static bool GetIsTutorialBattle() {
    const BattleLinks* links = engine::Links::Get<BattleLinks>();
    return links && links->IsTutorialBattle();
  }
  static std::string GetLocalPlayerOneID() {
    const BattleLinks* links = engine::Links::Get<BattleLinks>();
    return links ? links->LocalPlayerOneID() : std::string("1");
  }
  static constexpr const char* LOCAL_PLAYER_TWO_ID = "2";
};

}  // namespace Skarnvald
