/*
 * Groups plain values that start at 0, NONE, empty or unset, so a default PostRoundData already
 * stands for a round without any entries.
 */
#pragma once
// The gold and health breakdown of a participant after a round.
#include <optional>
#include <vector>

#include "engine/data/json.h"
#include "game/model/captain.h"
#include "game/model/synergy.h"

namespace Skarnvald {

class PostRoundSynergyEffect {
 public:
  PostRoundSynergyEffect() = default;
  PostRoundSynergyEffect(Synergy::SynergyType type, int amount) : Type(type), Amount(amount) {}

  Synergy::SynergyType Type = Synergy::SynergyType::NONE;
  int Amount = 0;

  // Compares type and amount together, which also lets whole vectors of effects be compared.
  bool operator==(const PostRoundSynergyEffect&) const = default;
};

class PostRoundCaptainEffect {
 public:
  PostRoundCaptainEffect() = default;
  PostRoundCaptainEffect(Captain::CaptainType type, int amount) : Type(type), Amount(amount) {}

  Captain::CaptainType Type = Captain::CaptainType::NONE;
  int Amount = 0;

  bool operator==(const PostRoundCaptainEffect&) const = default;
};

class PostRoundDataGold {
 public:
  // Taken from its own key in the message, not summed from the fields below, so nothing here makes
  // the two agree.
  int Total = 0;
  int Interest = 0;
  int Round = 0;
  int WinStreak = 0;
  int LossStreak = 0;
  std::vector<PostRoundSynergyEffect> SynergyEffects;
};

class PostRoundDataHealth {
 public:
  int Total = 0;
  int Round = 0;
  std::vector<PostRoundSynergyEffect> SynergyEffects;
  // Unset when no ability was sent, which differs from an ability with amount 0.
  std::optional<PostRoundCaptainEffect> CaptainAbility;
};

class PostRoundData {
 public:
  PostRoundDataGold Gold;
  PostRoundDataHealth Health;

  // Reads a participant's "postRoundData" object; missing keys stay 0.
  static PostRoundData PostRoundDataFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
