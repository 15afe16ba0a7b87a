#pragma once
// Test support: the layers above the session store, provided as the ISessionHost link for
// one scope. Counts tutorial completions and hands out a fixed round record.
#include <optional>
#include <string>

#include "engine/testing/scoped_link.h"
#include "online/i_session_host.h"

namespace Skarnvald::testing {

class FakeSessionHost final : public ISessionHost {
 public:
  void CompleteTutorial() override { ++completions; }
  std::optional<std::string> DebugGetLatestRoundData() const override { return roundData; }
  int completions = 0;
  std::optional<std::string> roundData;
};

class ScopedSessionHost {
 public:
  ScopedSessionHost() : link_(&host) {}
  FakeSessionHost host;

 private:
  engine::testing::ScopedLink<ISessionHost> link_;
};

}  // namespace Skarnvald::testing
