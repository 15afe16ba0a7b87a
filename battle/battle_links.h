#pragma once
// What the match state and the parser ask of the battle engine: the battlefield of
// the loaded scene and the kind of battle. The engine assigns these; until then a
// match has no battlefield and is an online one.
#include <functional>
#include <string>

namespace Skarnvald {

class IBattlefieldController;

struct BattleLinks {
  static inline std::function<IBattlefieldController*()> BattlefieldController;
  static inline std::function<bool()> IsLocalBattle;
  static inline std::function<bool()> IsTutorialBattle;
  // The own side of local battles: the user id when signed in, else "1".
  static inline std::function<std::string()> LocalPlayerOneID;

  static IBattlefieldController* GetBattlefieldController() {
    return BattlefieldController ? BattlefieldController() : nullptr;
  }
  static bool GetIsLocalBattle() { return IsLocalBattle && IsLocalBattle(); }
  static bool GetIsTutorialBattle() { return IsTutorialBattle && IsTutorialBattle(); }
  static std::string GetLocalPlayerOneID() { return LocalPlayerOneID ? LocalPlayerOneID() : std::string("1"); }
  static constexpr const char* LOCAL_PLAYER_TWO_ID = "2";

  static void Reset() {
    BattlefieldController = nullptr;
    IsLocalBattle = nullptr;
    IsTutorialBattle = nullptr;
    LocalPlayerOneID = nullptr;
  }
};

}  // namespace Skarnvald
