/*
 * Turns an effect name sent by the server into the content address of a visual effect, in two
 * separate steps. GetEffectTypeFromString finds the name in kServerNames and gives an effect type;
 * GetVFXAddressFromType uses the number of that type as a position in kAddresses. Both tables are
 * compile-time constants, so the lookups share no changing state and need no set-up or order of
 * calls. A miss in the first step gives NONE, which the second step turns into an empty address,
 * so the two can be chained and checked once at the end.
 */
#include "game/helpers/address_config.h"

#include <array>
#include <utility>

namespace Skarnvald {

namespace {

using EffectType = AddressConfig::EffectType;

// The position is the link to the enum: the type with value n sits at index n - 1, so type 1 is
// the first row and type 9 is index 8, "VFX/Heal_VFX". A row inserted or moved without the same
// change in the enum gives later effects a neighbour's address, and the compiler can't notice. Too
// many rows fail to compile, but too few leave empty views at the end. Uneven spellings, such as
// the double space in "VFX/BREWMATRON  Hexdraught_Drain_VFX", are part of the address and must not
// be tidied here alone.
constexpr std::array<std::string_view, AddressConfig::EFFECT_TYPE_COUNT> kAddresses = {
    "VFX/BoardPlacerFX",
    "VFX/General_Arrow_VFX",
    "VFX/Bullet_VFX",
    "VFX/Magic_Projectile_VFX",
    "VFX/Zapwright_Orb_VFX",
    "VFX/Gun_Fire_Effect_VFX",
    "VFX/Level_Up_Updated",
    "VFX/Heal_Instant_VFX",
    "VFX/Heal_VFX",
    "VFX/Stun_Effect_VFX",
    "VFX/Standard_Victory_VFX",
    "VFX/Death_Ally_VFX",
    "VFX/Death_Enemy_VFX",
    "VFX/Enrage_VFX",
    "VFX/Poison_VFX",
    "VFX/Fire_VFX",
    "VFX/Revive_VFX",
    "VFX/Attack_Buff_Up_VFX",
    "VFX/Debuff_Attack_Speed_VFX",
    "VFX/Cleave_VFX",
    "VFX/Victory_Dragons_VFX",
    "VFX/Victory_Fireworks_VFX",
    "VFX/Victory_Stars_VFX",
    "VFX/Faction_Ordrugg_Vrasmoth_VFX",
    "VFX/Faction_Gnashcrown_Shadow_Step_VFX",
    "VFX/Synergy_Halvaren_Revive_VFX",
    "VFX/Attack_Up_Buff_Blue_VFX",
    "VFX/HERDCALLER ShamanDevolve_VFX",
    "VFX/ULVASHI ReaverFluidFiringStyle_VFX",
    "VFX/SANGUIR MedusaSanguirStare_VFX",
    "VFX/SANGUIR MedusaSanguirCast_VFX",
    "VFX/FORGEBRUTE FieryAnvilBlood_VFX",
    "VFX/FORGEBRUTE FieryAnvilBloodGround_VFX",
    "VFX/AEROLANT GlorySeeker",
    "VFX/Petty_Vengeance_VFX",
    "VFX/GNAWBRUTE RapidFury_VFX",
    "VFX/SORROWMAW MunificentBountyShoot_VFX",
    "VFX/SORROWMAW MunificentBountyHit_VFX",
    "VFX/SORROWMAW BountyHead1_VFX",
    "VFX/SORROWMAW BountyHead2_VFX",
    "VFX/SORROWMAW BountyHead3_VFX",
    "VFX/SORROWMAW BountyHead4_VFX",
    "VFX/SORROWMAW BountyHead5_VFX",
    "VFX/BRUXODON SweepingBlow_VFX",
    "VFX/DRAINSKULK SneakyInfiltrator_VFX",
    "VFX/ASHWROUGHT BezerkerDeadButNoDefeated_VFX",
    "VFX/FUMECARRIER PoisonusFumes_VFX",
    "VFX/OSSAVIS DescendToBattle_VFX",
    "VFX/ULVASHI ReaversFluidFiringStyleHit_VFX",
    "VFX/VRASMOTH BeastDisgustinglyResilient_VFX",
    "VFX/ASTROMANE CosmicHerald_VFX",
    "VFX/ASTROMANE CosmicHeraldDenied_VFX",
    "VFX/VINDICAR OraduniteShield_VFX",
    "VFX/STAFF OfMasksGround_VFX",
    "VFX/FIEND OfVessalineCrushingGrip_VFX",
    "VFX/GOREBANNER RageOfDraggoth_VFX",
    "VFX/NEREVAI FatewatcherSeekerOfSouls_VFX",
    "VFX/FESTERKIN SorcererBlessedVitalityBuff_VFX",
    "VFX/FESTERKIN SorcererBlessedVitalityBuffEnd_VFX",
    "VFX/KESTRANE WatchfulGuardian_VFX",
    "VFX/LORDBASTIVAR ProtectingLightShield_VFX",
    "VFX/ROOTSPECTRE BlessingOfTheForest_VFX",
    "VFX/ASHPROPHET ScurrywaveDebuff_VFX",
    "VFX/AVIZOR ShamanBoonOfMutation_VFX",
    "VFX/CINDERAX Whirlwind_VFX",
    "VFX/AEGANT Maelstrom_VFX",
    "VFX/AEGANT MaelstromChain_VFX",
    "VFX/AEGANT MaelstromHit_VFX",
    "VFX/PALLADINE Spiritward_VFX",
    "VFX/VENTRIX TempestCharge_VFX",
    "VFX/VENTRIX TempestProjectile_VFX",
    "VFX/DROOLFLUTER DiseaseOfMirth_VFX",
    "VFX/EMBERSCALE Eraguard_VFX",
    "VFX/CHRONSENTRY ColdFerocity_VFX",
    "VFX/MIRETHANE VirulentDischarge_VFX",
    "VFX/GLYPHCALLER AstralHeraldHeal_VFX",
    "VFX/LEAFCRONE ReleaseSpirits_VFX",
    "VFX/HEVRIK ThundererChokingFog_VFX",
    "VFX/LORDBASTIVAR ProtectingLightCharge_VFX",
    "VFX/ELDERBOUGHANCIENT GroundshakingStomp_VFX",
    "VFX/ELDERBOUGHANCIENT GroundshakingStaffStomp_VFX",
    "VFX/ROTCANTOR Pestilence_VFX",
    "VFX/VELMOOR HunterSnarlvine_VFX",
    "VFX/HORNBRUTE ThaumaturgeMysticShield_VFX",
    "VFX/ORLUM RunemasterVolcanosCall_VFX",
    "VFX/WRATHHORN Stampede_VFX",
    "VFX/THE VeilmaraStaffOfMasksCharge_VFX",
    "VFX/VORGRATH EtchbrandShield_VFX",
    "VFX/VORGRATH EtchbrandShieldShockwave_VFX",
    "VFX/GOREBANNER RageOfDraggothExplosion_VFX",
    "VFX/NEREVAI WavebinderCrushingDepth_VFX",
    "VFX/ZAPWRIGHT AcolyteWarpGlobe_VFX",
    "VFX/WANCONJURER DaemonSummening_VFX",
    "VFX/WANCONJURER DaemonSummeningBook_VFX",
    "VFX/WANCONJURER Daemon Summoning Spawn VFX",
    "VFX/THALASSOR KingLordOfTids_VFX",
    "VFX/NEREVAI WraithflayerAbyssglow_VFX",
    "VFX/BREWMATRON Hexdraught_VFX",
    "VFX/BREWMATRON  Hexdraught_Drain_VFX",
    "VFX/GUISEWALKER PuckishMisdirection_VFX",
    "VFX/AEROLANT AdmiralMasterOfTheSkiesBullet_VFX",
    "VFX/AEROLANT AdmiralMasterOfTheSkiesJetpack_VFX",
    "VFX/AEROLANT AdmiralMasterOfTheSkiesGunfire_VFX",
};

// Server names are few; a linear scan over exact comparisons beats hashing here.
constexpr std::pair<std::string_view, EffectType> kServerNames[] = {
    {"heal", EffectType::GENERAL_HEAL},
    {"stun", EffectType::GENERAL_STUN},
    {"Stampede", EffectType::GENERAL_ATTACK_BUFF_UP},
    {"PoisonTongue", EffectType::GENERAL_DEBUFF_ATTACK_SPEED},
    {"SevrokkStrikes", EffectType::GENERAL_DEBUFF_ATTACK_SPEED},
    {"OrdruggOneEffect", EffectType::GENERAL_FACTION_ORDRUGG_VRASMOTH},
    {"invisibility", EffectType::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP},
    {"Resurrection", EffectType::GENERAL_SYNERGY_HALVAREN_REVIVE},
    {"LordOfTides", EffectType::GENERAL_ATTACK_UP_BUFF_BLUE},
    {"Devolve", EffectType::PASSIVE_HERDCALLER_SHAMAN_DEVOLVE},
    {"FluidFiringStyle", EffectType::PASSIVE_ULVASHI_REAVER_FLUID_FIRING_STYLE},
    {"SanguirStare", EffectType::PASSIVE_SANGUIR_MEDUSA_SANGUIR_STARE},
    {"FieryAnvil", EffectType::PASSIVE_FORGEBRUTE_FIERY_ANVIL_BLOOD},
    {"GlorySeeker", EffectType::PASSIVE_AEROLANT_GLORY_SEEKER},
    {"ExplodeOnDeath", EffectType::PASSIVE_PETTY_VENGANCE},
    {"RapidFury", EffectType::PASSIVE_GNAWBRUTE_RAPID_FURY},
    {"CosmicHeraldBlocked", EffectType::PASSIVE_ASTROMANE_COSMIC_HERALD_DENIED},
    {"StaffOfMasks", EffectType::ULTIMATE_STAFF_OF_MASKS_GROUND},
    {"CrushingGrip", EffectType::ULTIMATE_FIEND_OF_VESSALINE_CRUSHING_GRIP},
    {"RageOfDraggoth", EffectType::ULTIMATE_GOREBANNER_RAGE_OF_DRAGGOTH},
    {"SeekerOfSouls", EffectType::ULTIMATE_NEREVAI_FATEWATCHER_SEEKER_OF_SOULS},
    {"BlessedVitality", EffectType::ULTIMATE_FESTERKIN_SORCERER_BLESSED_VITALITY_BUFF},
    {"Gleamplume", EffectType::ULTIMATE_KESTRANE_WATCHFUL_GUARDIAN},
    {"ProtectingLight", EffectType::ULTIMATE_LORDBASTIVAR_PROTECTING_LIGHT_SHIELD},
    {"BlessingOfTheForest", EffectType::ULTIMATE_ROOTSPECTRE_BLESSING_OF_THE_FOREST},
    {"Scurrywave", EffectType::ULTIMATE_ASHPROPHET_SCURRYWAVE_DEBUFF},
    {"DevolveHex", EffectType::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION},
    {"BoonOfMutation", EffectType::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION},
    {"Hexdraught", EffectType::ULTIMATE_HEXDRAUGHT_DRAIN},
    {"MasterOfTheSkies", EffectType::ULTIMATE_AEROLANT_ADMIRAL_MASTER_OF_THE_SKIES_BULLET},
};

}  // namespace

// The view points into a string literal, so it stays valid for the whole run and the caller owns
// nothing.
std::string_view AddressConfig::GetVFXAddressFromType(EffectType type) {
  const int value = static_cast<int>(type);
  // Types count from 1 and the array from 0, so both ends are checked before the subtraction. With
  // 103 types, -1, 0 and 104 give the empty view, while 103 reads the last row at index 102.
  // Numbers cast to the enum are covered too. The empty view has a null data(), so test it with
  // empty() before handing data() to anything that expects a C string.
  if (value < 1 || value > EFFECT_TYPE_COUNT) return {};
  return kAddresses[static_cast<std::size_t>(value - 1)];
}

// Several names may share one type: "DevolveHex" and "BoonOfMutation" both give
// ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION, so a type can't be turned back into one name.
AddressConfig::EffectType AddressConfig::GetEffectTypeFromString(std::string_view effectName) {
  // The table decides, not any likeness between name and address: "Stampede" gives
  // GENERAL_ATTACK_BUFF_UP although kAddresses has a row of its own with Stampede in it.
  for (const auto& [name, type] : kServerNames) {
    // The whole text must match, case and spaces included: "Heal" and "heal " both miss, and
    // "DevolveHex" passes over the earlier row "Devolve". The names are all different, so row
    // order doesn't matter; a second row with a name already listed would never be reached.
    if (name == effectName) return type;
  }
  // An unlisted name, the empty one included, ends here without a log line; NONE is the caller's
  // only sign of it.
  return EffectType::NONE;
}

}  // namespace Skarnvald
