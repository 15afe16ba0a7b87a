#pragma once
// Test support: the app frame's answers to the battle core, provided as the IBattleHost link
// for one scope.
#include "battle/i_battle_host.h"
#include "engine/testing/scoped_link.h"

namespace Skarnvald::testing {

class FakeBattleHost final : public IBattleHost {
 public:
  bool IsInTestingMode() const override { return testingMode; }
  bool IsSignedIn() const override { return signedIn; }
  bool testingMode = false;
  bool signedIn = false;
};

// Provides `host` while this lives.
class ScopedBattleHost {
 public:
  ScopedBattleHost() : link_(&host) {}
  FakeBattleHost host;

 private:
  engine::testing::ScopedLink<IBattleHost> link_;
};

}  // namespace Skarnvald::testing
