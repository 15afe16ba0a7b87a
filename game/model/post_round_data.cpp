/*
 * Reads the gold and health parts of a round result into a PostRoundData that starts out zeroed.
 * The totals sit beside the "gold" and "hp" objects, so they are read even when those are absent.
 * Each part then passes through ReadSynergies with its own key table.
 */
#include "game/model/post_round_data.h"

namespace Skarnvald {

namespace {

using ST = Synergy::SynergyType;

// The contributions come under fixed keys, one entry each when present.
struct SynergyKey {
  const char* key;
  ST type;
};
constexpr SynergyKey kGoldSynergies[] = {
    {"synergy:cindervolks", ST::FACTION_CINDERVOLKS},
    {"synergy:brassholts", ST::FACTION_BRASSHOLTS},
};
constexpr SynergyKey kHealthSynergies[] = {
    {"synergy:VrasmothSynergy", ST::FACTION_VRASMOTH},
    {"synergy:FerrowynSynergy", ST::FACTION_FERROWYN},
};

// The array reference fixes the length at 2, so a third key in either table fails to compile until
// this signature changes. Entries are appended in table order, whatever the order in the JSON.
void ReadSynergies(const engine::Json& part, const SynergyKey (&keys)[2], std::vector<PostRoundSynergyEffect>& out) {
  for (const auto& k : keys) {
    // A key sent with 0 still gives an entry; a missing or null one gives none.
    if (auto v = part[k.key]; v.NotNull()) out.emplace_back(k.type, v.GetInt());
  }
}

}  // namespace

PostRoundData PostRoundData::PostRoundDataFromToken(const engine::Json& token) {
  PostRoundData d;
  if (auto v = token["goldTotal"]; v.NotNull()) d.Gold.Total = v.GetInt();
  if (auto gold = token["gold"]; gold.NotNull()) {
    if (auto v = gold["interest"]; v.NotNull()) d.Gold.Interest = v.GetInt();
    if (auto v = gold["round"]; v.NotNull()) d.Gold.Round = v.GetInt();
    if (auto v = gold["winStreak"]; v.NotNull()) d.Gold.WinStreak = v.GetInt();
    if (auto v = gold["lossStreak"]; v.NotNull()) d.Gold.LossStreak = v.GetInt();
    ReadSynergies(gold, kGoldSynergies, d.Gold.SynergyEffects);
  }
  if (auto v = token["hpTotal"]; v.NotNull()) d.Health.Total = v.GetInt();
  if (auto hp = token["hp"]; hp.NotNull()) {
    if (auto v = hp["round"]; v.NotNull()) d.Health.Round = v.GetInt();
    ReadSynergies(hp, kHealthSynergies, d.Health.SynergyEffects);
    // The server's Lord Vaelorin ability belongs to the prime captain, not to the
    // mounted one.
    if (auto v = hp["ability:LordVaelorinAbility"]; v.NotNull()) {
      d.Health.CaptainAbility = PostRoundCaptainEffect(Captain::CaptainType::VAELORIN_PRIME, v.GetInt());
    }
  }
  return d;
}

}  // namespace Skarnvald
