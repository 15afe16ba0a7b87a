/*
 * Holds, as constant tables, what each effect controller class shows for its shot and its
 * ultimate, and attaches a ready UnitEffectController to a unit's model. Equip goes from the unit
 * type to a class name, from the name to the class entry, and from the entry to the spawn nodes it
 * needs, which it finds in the model or creates. The entries hold spans into the static arrays of
 * this file, so those arrays must have static storage. The steps of an ultimate are referred to by
 * index, so their order in an array has meaning.
 */
#include "battlefield/effects/units/unit_effect_catalogue.h"

#include <algorithm>
#include <array>
#include <utility>

#include "battlefield/effects/effect_controller.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/unit_controller.h"
#include "engine/core/node.h"

namespace Skarnvald {

namespace {

using T = AddressConfig::EffectType;
using Cat = UnitEffectCatalogue;
using UT = Unit::UnitType;

// The shot follows the projectile: arrows face the unit, bullets stop and go back, magic
// projectiles vanish, the orb bursts.
constexpr Cat::Shot Arrow{T::GENERAL_ARROW, Cat::SpawnNode::ARROW_SPAWN_OBJ, true, Cat::Arrival::STOP_AND_CLEAR};
// The false says that a bullet isn't turned towards the unit as an arrow is.
constexpr Cat::Shot Bullet{T::GENERAL_BULLET, Cat::SpawnNode::ARROW_SPAWN_OBJ, false, Cat::Arrival::STOP_THEN_RELEASE};
constexpr Cat::Shot Magic{T::GENERAL_MAGIC_PROJECTILE, Cat::SpawnNode::PROJECTILE_SPAWN_OBJ, false,
                          Cat::Arrival::STOP_AND_CLEAR};
// Same projectile as Magic but from the arrow's node; the node chosen decides which child Equip
// looks for or creates.
constexpr Cat::Shot MagicFromArrowSpawn{T::GENERAL_MAGIC_PROJECTILE, Cat::SpawnNode::ARROW_SPAWN_OBJ, false,
                                        Cat::Arrival::STOP_AND_CLEAR};
constexpr Cat::Shot Orb{T::GENERAL_ZAPWRIGHT_ORB, Cat::SpawnNode::ARROW_SPAWN_OBJ, false, Cat::Arrival::IMPACT_BURST};
// The extra last type is a second effect beside the bullet, here the gun's fire, and both belong
// to the gun's spot.
constexpr Cat::Shot GunShot{T::GENERAL_BULLET, Cat::SpawnNode::GUN_FIRE_SPOT, false, Cat::Arrival::STOP_THEN_RELEASE,
                            T::GENERAL_GUN_FIRE_EFFECT};

// One static array per distinct list of numbers, so a class entry can keep a span to it. Classes
// with the same list share one array, and an empty list gives an array of size zero. The cast
// allows types to be given by number.
template <int... V>
constexpr std::array<T, sizeof...(V)> kTypes{static_cast<T>(V)...};

using S = Cat::SpawnNode;
using H = Cat::Hook;
using P = Cat::Place;
using Step = Cat::Step;

// These are positions in an ultimate's steps, in the order in which they are to be stopped:
// kSecondFirst names step 1 and then step 0. An index must be below the number of steps of the
// ultimate it is paired with.
constexpr std::uint8_t kFirst[] = {0};
constexpr std::uint8_t kFirstTwo[] = {0, 1};
constexpr std::uint8_t kSecondFirst[] = {1, 0};
constexpr std::uint8_t kAllThree[] = {0, 1, 2};

// One effect per event on, at or around the caster: stopped by death and by stop as given.
struct Single {
  // The entries below fill these fields by position, so the order must not change. One false after
  // the step clears stopOnDeath, a second clears stopOnStop, and the third flag is spawnFlag.
  Step steps[1];
  bool stopOnDeath = true;
  bool stopOnStop = true;
  bool spawnFlag = false;
  std::optional<UT> attackSoundOf;
  // Turns the two stop flags into index lists, either {0} or empty. The span over steps points
  // into this object, so it must be called on an object with static storage, as the constants
  // below are; a temporary would leave the span dangling.
  constexpr Cat::Ultimate ultimate() const {
    return {steps, stopOnDeath ? std::span<const std::uint8_t>(kFirst) : std::span<const std::uint8_t>(),
            stopOnStop ? std::span<const std::uint8_t>(kFirst) : std::span<const std::uint8_t>(), spawnFlag,
            attackSoundOf};
  }
};

// For effects on the unit's own node. SELF needs no child node, so such a step adds nothing to
// NodesUsed.
constexpr Step OnUnit(std::string_view field, H hook, int type, bool scaled = false) {
  return {.field = field, .hook = hook, .type = T(type), .place = P::ON_NODE, .node = S::SELF, .scaled = scaled};
}
constexpr Step OnNode(std::string_view field, H hook, int type, S node, bool scaled = false) {
  return {.field = field, .hook = hook, .type = T(type), .place = P::ON_NODE, .node = node, .scaled = scaled};
}
// The caller chooses the place. For board and target places the node stays SELF, so no spawn node
// is created for a step that doesn't need one.
constexpr Step At(std::string_view field, H hook, int type, P place, S node = S::SELF) {
  return {.field = field, .hook = hook, .type = T(type), .place = place, .node = node};
}

// With the defaults left alone, the effect is stopped both by death and by stop.
constexpr Single kBeast{{OnUnit("vfxDisgustinglyResilent", H::ULTIMATE_FIRE, 50)}};
constexpr Single kBrewmatron{{OnUnit("vfxHexdraught", H::ULTIMATE_FIRE, 98)}};
// The three flags repeat their defaults only to reach the last field, which names the unit type
// for the attack sound.
constexpr Single kBruxodon{
    {OnNode("vfxSweepingBlow", H::ULTIMATE_START, 44, S::MODEL_TRANSFORM)}, true, true, false, UT::BRUXODON};
constexpr Single kAstromane{{OnUnit("vfxCosmicHerald", H::ULTIMATE_FIRE, 51)}};
constexpr Single kCinderax{{OnUnit("vfxWhirlWind", H::ULTIMATE_FIRE, 65)}};
constexpr Single kFumecarrier{{OnNode("vfxPosionousFumes", H::ULTIMATE_FIRE, 47, S::VFX_HOLDER)}};
constexpr Single kDroolfluter{{OnUnit("vfxDiseaseOfMirth", H::ULTIMATE_START, 72)}};
// The single false means death is not among its stops: the effect lies at the board target and
// outlasts the caster, while an explicit stop still ends it.
constexpr Single kGuisewalker{{At("vfxMissAoe", H::ULTIMATE_FIRE, 100, P::AT_BOARD_TARGET)}, false};
constexpr Single kHevrik{{At("vfxChokinFug", H::ULTIMATE_FIRE, 78, P::AT_NODE)}};
constexpr Single kHornbrute{{OnUnit("vfxMysticShield", H::ULTIMATE_FIRE, 84)}};
constexpr Single kChronsentry{{At("vfxColdFerocity", H::ULTIMATE_FIRE, 74, P::AT_NODE_TURNED, S::MODEL_TRANSFORM)}};
constexpr Single kEmberscale{{At("vfxEraguard", H::ULTIMATE_FIRE, 73, P::AT_NODE_TURNED, S::MODEL_TRANSFORM)}};
constexpr Single kLeafcrone{{OnUnit("vfxReleaseSpirits", H::ULTIMATE_FIRE, 77, true)}};
constexpr Single kVaelorinMounted{{OnNode("vfxLightning", H::ULTIMATE_START, 10, S::MODEL_TRANSFORM, true)}};
constexpr Single kVaelorin{{OnNode("vfxProtectingLightCharge", H::ULTIMATE_START, 79, S::MODEL_TRANSFORM)}};
constexpr Single kMirethane{{At("vfxVirulentDischarge", H::ULTIMATE_START, 75, P::AT_NODE)}};
// Both lists end up empty, so neither death nor stop names this effect.
constexpr Single kWraithflayer{{At("vfxLure", H::ULTIMATE_FIRE, 97, P::AT_NODE, S::MODEL_TRANSFORM)}, false, false};
constexpr Single kOrlum{{At("vfxVolcanosCall", H::ULTIMATE_FIRE, 85, P::AT_BOARD_TARGET)}, false};
constexpr Single kPalladine{{OnNode("vfxSpiritward", H::ULTIMATE_START, 69, S::MODEL_TRANSFORM, true)}, false};
// The third true sets spawnFlag; the two before it keep the default stops.
constexpr Single kThalassor{{OnUnit("vfxLordOfTidesOwnBuff", H::ULTIMATE_FIRE, 96)}, true, true, true};
constexpr Single kVeilmara{{OnUnit("vfxStaffOfMaskCharge", H::ULTIMATE_START, 87)}, true, true, true};
constexpr Single kWrathhorn{{OnUnit("vfxStampedeOwnBuff", H::ULTIMATE_START, 86)}, true, true, true};

// Several instances per ultimate.
constexpr Step kForgebrute[] = {
    At("vfxBlood", H::ULTIMATE_FIRE, 32, P::AT_BOARD_TARGET),
    {.field = "vfxBloodGround", .type = T(33), .place = P::AT_BOARD_TARGET, .afterPrevious = true}};
// With list set, one step can stand for several instances, and the field holds them all. The class
// entry stops it on stop but not on death.
constexpr Step kRotcantor[] = {{.field = "vfxPestilence", .type = T(82), .place = P::AT_BOARD_TARGET, .list = true}};
constexpr Step kGlyphcaller[] = {{.field = "vfxAstralHerealdHeal", .type = T(76), .place = P::ON_TARGET, .list = true}};
constexpr Step kVindicar[] = {At("vfxOradunite", H::ULTIMATE_FIRE, 53, P::AT_TARGET)};
// Takes the plural place, BoardTargets, where the step above for a single cell takes BoardTarget.
constexpr Step kWavebinder[] = {{.field = "vfxCrushing", .type = T(91), .place = P::AT_BOARD_TARGETS, .list = true}};

// Timed and multi-part ultimates around the caster.
constexpr Step kAdmiral[] = {OnNode("vfxUltimateJetPack", H::ULTIMATE_START, 102, S::JETPACK_TRANSFORM),
                             At("vfxUltimateGunfire", H::ULTIMATE_START, 103, P::AT_NODE_TURNED, S::GUN_FIRE_SPOT)};
// The projectile follows the tempest after the delay time and is not requested by a hook of its
// own. In the class entry death stops step 0 alone, while stop ends both, so the projectile isn't
// cut off by the caster's death.
constexpr Step kVentrix[] = {OnUnit("vfxTempest", H::ULTIMATE_START, 70, true),
                             {.field = "vfxTempestProjectile",
                              .type = T(71),
                              .place = P::AT_NODE_TURNED,
                              .afterPrevious = true,
                              .delay = Cat::Delay::DELAY_TIME,
                              .resetsMover = true}};
// The shockwave is chained to the shield and waits for the shield's duration, so changing the
// effect in step 0 also moves the shockwave in time.
constexpr Step kVorgrath[] = {OnUnit("vfxRuneShield", H::ULTIMATE_FIRE, 88),
                              {.field = "vfxRuneShieldShockwave",
                               .type = T(89),
                               .place = P::ON_NODE,
                               .afterPrevious = true,
                               .delay = Cat::Delay::PREVIOUS_DURATION}};
// The first step is timed from the start hook, 0.8 s later and 2.25 above the node, and doesn't
// wait for the fire hook that brings the second. Death and stop take them in reverse order.
constexpr Step kOssavis[] = {{.field = "vfxGutter",
                              .hook = H::ULTIMATE_START,
                              .type = T(45),
                              .place = P::AT_NODE,
                              .offsetY = 2.25f,
                              .delay = Cat::Delay::SECONDS,
                              .seconds = 0.8f},
                             OnUnit("vfxDescend", H::ULTIMATE_FIRE, 48)};
// Both steps use the same effect type but have separate fields, one for the start and one for the
// fire, so the second doesn't replace the first. The class entry gives no stop lists.
constexpr Step kDrainskulk[] = {
    {.field = "sneakyVFX_One", .hook = H::ULTIMATE_START, .type = T(45), .place = P::AT_NODE, .scaled = true},
    {.field = "sneakyVFX_Two", .hook = H::ULTIMATE_FIRE, .type = T(45), .place = P::AT_NODE, .scaled = true}};
// stopsOnArrival names the staff by its index 0, so moving these two entries would make it point
// at the stomp itself.
constexpr Step kElderbough[] = {
    OnNode("vfxStaff", H::ULTIMATE_START, 81, S::POINT_TO_SPAWN_TRANSFORM),
    {.field = "vfxStomp", .type = T(80), .place = P::AT_NODE, .scaled = true, .stopsOnArrival = 0}};
// All three hang on the start hook, and the class entry lists all three for death and for stop; a
// step added here needs its index added there as well.
constexpr Step kWanconjurer[] = {OnUnit("vfxSummoning", H::ULTIMATE_START, 93),
                                 OnNode("vfxSummoningBook", H::ULTIMATE_START, 94, S::BOOK_TRANSFORM),
                                 At("vfxSummoningGate", H::ULTIMATE_START, 95, P::AT_BOARD_TARGET)};
// Sits on the model's node rather than the unit's own, and closingBurst marks that its end has a
// burst.
constexpr Step kAshwrought[] = {{.field = "vfxDeadButNoDefeated",
                                 .type = T(46),
                                 .place = P::ON_NODE,
                                 .node = S::MODEL_TRANSFORM,
                                 .scaled = true,
                                 .closingBurst = true}};

// Thrown from the caster.
constexpr Step kZapwright[] = {
    {.field = "vfxWarpGlobe", .type = T(92), .place = P::ON_NODE, .node = S::ARROW_SPAWN_OBJ, .needsTargets = true},
    {.field = "vfxProjectile",
     .type = T(5),
     .place = P::AT_NODE,
     .node = S::ARROW_SPAWN_OBJ,
     .afterPrevious = true,
     .flies = true,
     .arrival = Cat::Arrival::IMPACT_BURST}};
// The class entry combines these steps with the BOUNTY_THROW timeline, which is why it is written
// out in full there instead of through Steps or Own.
constexpr Step kSorrowmaw[] = {
    {.field = "vfxShoot", .type = T(37), .place = P::AT_NODE, .node = S::FIRE_POINT, .needsTargets = true},
    // Where the head lands; requested by the throw, not by the hook.
    {.field = "vfxHit", .type = T(38), .place = P::AT_BOARD_TARGET, .afterPrevious = true}};
// Flies from its own node, apart from the one used by the class's ordinary shot, so this class
// needs two spawn nodes.
constexpr Step kAshprophet[] = {{.field = "scurrywaveProjectileVfx",
                                 .type = T(4),
                                 .place = P::AT_NODE,
                                 .node = S::PROJECTILE_SPAWN_OBJ_ULT,
                                 .needsTargets = true,
                                 .flies = true}};

// Left-out lists are empty, meaning that death or stop names no step. The spans are kept, so they
// must come from the static arrays above.
constexpr Cat::Ultimate Steps(std::span<const Step> steps, std::span<const std::uint8_t> death = {},
                              std::span<const std::uint8_t> stop = {}, bool spawnFlag = false) {
  return {steps, death, stop, spawnFlag};
}
// For ultimates that are described by a timeline alone. They have no steps, so the nodes they need
// can't be read from their data and NodesUsed has to know them by timeline.
constexpr Cat::Ultimate Own(Cat::Timeline timeline) { return {{}, {}, {}, false, std::nullopt, timeline}; }

// Classes whose only behaviour is their shot still appear with their lists: the board unit
// then calls hooks that do nothing.
const std::array<Cat::ControllerClass, 53> kClasses{{
    {"Aegant_EffectController", kTypes<66, 67, 68>, std::nullopt, Own(Cat::Timeline::CHAIN_LIGHTNING)},
    {"Aerolant_Admiral_EffectController", kTypes<3, 6, 103, 102>, GunShot, Steps(kAdmiral, kFirstTwo, kSecondFirst)},
    {"Aerolant_EffectController", kTypes<3>, Bullet, {}},
    {"Ashprophet_EffectController", kTypes<4>, Magic, Steps(kAshprophet, kFirst, kFirst)},
    {"AshwroughtBezerker_EffectController", kTypes<46>, std::nullopt, Steps(kAshwrought, kFirst, kFirst)},
    {"Avizor_Shaman_EffectController", kTypes<4>, MagicFromArrowSpawn, {}},
    {"Avizor_Skyfire_EffectController", kTypes<2>, Arrow, {}},
    {"BeastOfVrasmoth_EffectController", kTypes<50>, std::nullopt, kBeast.ultimate()},
    {"Brewmatron_EffectController", kTypes<4, 98>, MagicFromArrowSpawn, kBrewmatron.ultimate()},
    {"Bruxodon_EffectController", kTypes<44>, std::nullopt, kBruxodon.ultimate()},
    {"ChitlanGlyphcaller_EffectController", kTypes<76, 4>, Magic, Steps(kGlyphcaller, {}, kFirst)},
    {"Chitlan_Astromane_EffectController", kTypes<2, 51>, Arrow, kAstromane.ultimate()},
    {"Cinderax_EffectController", kTypes<65>, std::nullopt, kCinderax.ultimate()},
    {"Drainskulk_EffectController", kTypes<45>, std::nullopt, Steps(kDrainskulk)},
    {"ElderboughAncient_EffectController", kTypes<80, 81>, std::nullopt,
     Steps(kElderbough, kSecondFirst, kSecondFirst)},
    {"FesterkinSorcerer_EffectController", kTypes<4>, Magic, {}},
    {"FiendsOfVessaline_EffectController", kTypes<>, std::nullopt, {}},
    {"Forgebrute_EffectController", kTypes<32, 33>, std::nullopt, Steps(kForgebrute)},
    {"Fumecarrier_EffectController", kTypes<47>, std::nullopt, kFumecarrier.ultimate()},
    {"Gorebanner_EffectController", kTypes<4>, Magic, {}},
    {"Guisewalker_EffectController", kTypes<4, 100>, MagicFromArrowSpawn, kGuisewalker.ultimate()},
    {"Gurgleby_Droolfluter_EffectController", kTypes<72, 4>, Magic, kDroolfluter.ultimate()},
    {"HerdcallerShaman_EffectController", kTypes<4>, Magic, {}},
    {"Hevrik_Thunderer_EffectController", kTypes<78, 3>, Bullet, kHevrik.ultimate()},
    {"Hornbrute_Thaumaturge_EffectController", kTypes<84>, std::nullopt, kHornbrute.ultimate()},
    {"IxalotChronsentry_EffectController", kTypes<74>, std::nullopt, kChronsentry.ultimate()},
    {"IxalotEmberscale_EffectController", kTypes<73>, std::nullopt, kEmberscale.ultimate()},
    {"Kestranes_EffectController", kTypes<60, 2>, Arrow, {}},
    {"Leafcrone_EffectController", kTypes<77>, std::nullopt, kLeafcrone.ultimate()},
    {"LordVaelorinOnSkarreth_EffectController", kTypes<10>, std::nullopt, kVaelorinMounted.ultimate()},
    {"LordVaelorin_EffectController", kTypes<79>, std::nullopt, kVaelorin.ultimate()},
    {"Mirethane_EffectController", kTypes<75>, std::nullopt, kMirethane.ultimate()},
    {"NerevaiFatewatcher_EffectController", kTypes<4>, Magic, {}},
    {"NerevaiWavebinder_EffectController", kTypes<91, 4>, Magic, Steps(kWavebinder, kFirst, kFirst, true)},
    {"NerevaiWraithflayer_EffectController", kTypes<97>, std::nullopt, kWraithflayer.ultimate()},
    {"Orlum_Runemaster_EffectController", kTypes<85, 4>, Magic, kOrlum.ultimate()},
    {"Ossavis_EffectController", kTypes<48, 45>, std::nullopt, Steps(kOssavis, kSecondFirst, kSecondFirst)},
    {"Palladine_EffectController", kTypes<69>, std::nullopt, kPalladine.ultimate()},
    {"Rootspectre_EffectController", kTypes<62, 4>, Magic, {}},
    {"Rotcantor_EffectController", kTypes<82, 4>, Magic, Steps(kRotcantor, {}, kFirst)},
    {"Sanguir_Medusa_EffectController", kTypes<>, std::nullopt, Own(Cat::Timeline::AURA)},
    {"Serpessa_EffectController", kTypes<2>, Arrow, {}},
    {"Sorrowmaw_EffectController",
     kTypes<38, 37, 39, 40, 41, 42, 43>,
     std::nullopt,
     {kSorrowmaw, {}, {}, false, std::nullopt, Cat::Timeline::BOUNTY_THROW}},
    {"TheVeilmara_EffectController", kTypes<87, 4>, Magic, kVeilmara.ultimate()},
    {"ThalassorKing_EffectController", kTypes<96>, std::nullopt, kThalassor.ultimate()},
    {"UlvashiReaver_EffectController", kTypes<2>, Arrow, {}},
    {"VelmoorHunter_EffectController", kTypes<83>, std::nullopt, Own(Cat::Timeline::ROOT_BIND_LASER)},
    {"Ventrix_EffectController", kTypes<70, 71, 4>, Magic, Steps(kVentrix, kFirst, kFirstTwo)},
    {"Vindicar_EffectController", kTypes<53>, std::nullopt, Steps(kVindicar, kFirst, kFirst)},
    {"Vorgrath_EffectController", kTypes<88, 89>, std::nullopt, Steps(kVorgrath, kFirst, kFirst, true)},
    {"Wanconjurer_EffectController", kTypes<93, 94, 95, 4>, Magic, Steps(kWanconjurer, kAllThree, kAllThree)},
    {"Wrathhorn_EffectController", kTypes<86>, std::nullopt, kWrathhorn.ultimate()},
    {"ZapwrightAcolyte_EffectController", kTypes<92, 5>, Orb, Steps(kZapwright)},
}};

// The unit kinds not named here show no effect of their own; the mounted variant of Lord
// Vaelorin has no kind of its own and is reached only by templates that name it.
constexpr std::array<std::pair<UT, std::string_view>, 52> kByUnitType{{
    {UT::VENTRIX, "Ventrix_EffectController"},
    {UT::PALLADINE, "Palladine_EffectController"},
    {UT::KESTRANE, "Kestranes_EffectController"},
    {UT::AEGANT, "Aegant_EffectController"},
    {UT::LORD_BASTIVAR, "LordVaelorin_EffectController"},
    {UT::FESTERKIN, "FesterkinSorcerer_EffectController"},
    {UT::MIRETHANE, "Mirethane_EffectController"},
    {UT::SORROWMAWS, "Sorrowmaw_EffectController"},
    {UT::GURGLEBY_DROOLFLUTER, "Gurgleby_Droolfluter_EffectController"},
    {UT::BEAST_OF_VRASMOTH, "BeastOfVrasmoth_EffectController"},
    {UT::BRUXODON, "Bruxodon_EffectController"},
    {UT::IXALOT_EMBERSCALE, "IxalotEmberscale_EffectController"},
    {UT::CHRONSENTRY, "IxalotChronsentry_EffectController"},
    {UT::GLYPHCALLER, "ChitlanGlyphcaller_EffectController"},
    {UT::ASTROMANE, "Chitlan_Astromane_EffectController"},
    {UT::VORGRATH, "Vorgrath_EffectController"},
    {UT::CINDERAX_BERZERKER, "Cinderax_EffectController"},
    {UT::ASHWROUGHT_BERZERKER, "AshwroughtBezerker_EffectController"},
    {UT::ORLUM_RUNEMASTER, "Orlum_Runemaster_EffectController"},
    {UT::FORGEBRUTE, "Forgebrute_EffectController"},
    {UT::FIEND_OF_VESSALINE, "FiendsOfVessaline_EffectController"},
    {UT::THE_VEILMARA, "TheVeilmara_EffectController"},
    {UT::THALASSOR_KING, "ThalassorKing_EffectController"},
    {UT::NEREVAI_WRAITHFLAYER, "NerevaiWraithflayer_EffectController"},
    {UT::NEREVAI_FATEWATCHER, "NerevaiFatewatcher_EffectController"},
    {UT::NEREVAI_WAVEBINDER, "NerevaiWavebinder_EffectController"},
    {UT::ULVASHI_REAVER, "UlvashiReaver_EffectController"},
    {UT::AEROLANT_ADMIRAL, "Aerolant_Admiral_EffectController"},
    {UT::HEVRIK_THUNDERERS, "Hevrik_Thunderer_EffectController"},
    {UT::AEROLANT, "Aerolant_EffectController"},
    {UT::SANGUIR_MEDUSA, "Sanguir_Medusa_EffectController"},
    {UT::OSSAVI, "Ossavis_EffectController"},
    {UT::SERPESSA, "Serpessa_EffectController"},
    {UT::BREWMATRON, "Brewmatron_EffectController"},
    {UT::ELDERBOUGH_ANCIENT, "ElderboughAncient_EffectController"},
    {UT::VELMOOR_HUNTERS, "VelmoorHunter_EffectController"},
    {UT::LEAFCRONE, "Leafcrone_EffectController"},
    {UT::ROOTSPECTRE, "Rootspectre_EffectController"},
    {UT::ASHPROPHET, "Ashprophet_EffectController"},
    {UT::ROTCANTOR, "Rotcantor_EffectController"},
    {UT::FUMECARRIER, "Fumecarrier_EffectController"},
    {UT::DRAINSKULK, "Drainskulk_EffectController"},
    {UT::ZAPWRIGHT_ACOLYTE, "ZapwrightAcolyte_EffectController"},
    {UT::WANCONJURER_OF_ULVEXIS, "Wanconjurer_EffectController"},
    {UT::HORNBRUTE_THARMATURGE, "Hornbrute_Thaumaturge_EffectController"},
    {UT::GUISEWALKER, "Guisewalker_EffectController"},
    {UT::AVIZOR_SHAMAN, "Avizor_Shaman_EffectController"},
    {UT::AVIZOR_SKYFIRE, "Avizor_Skyfire_EffectController"},
    {UT::GOREBANNER, "Gorebanner_EffectController"},
    {UT::WRATHHORN, "Wrathhorn_EffectController"},
    {UT::HERDCALLER_SHAMAN, "HerdcallerShaman_EffectController"},
    {UT::VINDICAR, "Vindicar_EffectController"},
}};

// Where a model without authored nodes has them: the hand in front, the body's middle, the
// back, the staff's top, the off hand, the head.
engine::Vector3 DefaultPosition(Cat::SpawnNode node) {
  // Positions are local to the model's root. Kinds not listed, such as the arrow, gun and
  // projectile nodes, fall through to the hand position at the end.
  switch (node) {
    case Cat::SpawnNode::MODEL_TRANSFORM: return {0, 0, 0};
    case Cat::SpawnNode::VFX_HOLDER: return {0, 0.6f, 0};
    case Cat::SpawnNode::JETPACK_TRANSFORM: return {0, 0.9f, -0.3f};
    case Cat::SpawnNode::POINT_TO_SPAWN_TRANSFORM: return {0.35f, 1.2f, 0.2f};
    case Cat::SpawnNode::BOOK_TRANSFORM: return {-0.3f, 0.8f, 0.3f};
    case Cat::SpawnNode::FIRE_POINT: return {0.3f, 1.1f, 0.3f};
    case Cat::SpawnNode::PROJECTILE_SPAWN_OBJ_ULT: return {0, 1.25f, 0.35f};
    default: break;
  }
  return {0.3f, 0.85f, 0.35f};
}

}  // namespace

// A view of the static table, valid for the whole run. The array's size is written out: too small
// doesn't compile, but too large would leave entries with an empty name at its end.
std::span<const Cat::ControllerClass> UnitEffectCatalogue::Classes() { return kClasses; }

// Exact, case-sensitive search. The pointer leads into the static table, so callers may keep it
// and must not free it; an unknown name gives null.
const Cat::ControllerClass* UnitEffectCatalogue::Find(std::string_view className) {
  for (const ControllerClass& c : kClasses)
    if (c.name == className) return &c;
  return nullptr;
}

// The two tables are joined by name alone, for example LORD_BASTIVAR to
// LordVaelorin_EffectController. A misspelt name there gives the same null as a type without a
// row, so a renamed class must be changed in both tables.
const Cat::ControllerClass* UnitEffectCatalogue::ForUnitType(Unit::UnitType type) {
  for (const auto& [unitType, name] : kByUnitType)
    if (unitType == type) return Find(name);
  return nullptr;
}

// The text is also the name under which Equip searches the model for a child node, so it must
// match the names used in the models.
std::string_view UnitEffectCatalogue::SpawnNodeName(SpawnNode spawn) {
  switch (spawn) {
    case SpawnNode::ARROW_SPAWN_OBJ: return "arrowSpawnObj";
    case SpawnNode::GUN_FIRE_SPOT: return "gunFireSpot";
    case SpawnNode::MODEL_TRANSFORM: return "modelTransform";
    case SpawnNode::VFX_HOLDER: return "vfxHolder";
    case SpawnNode::JETPACK_TRANSFORM: return "jetpackTransform";
    case SpawnNode::POINT_TO_SPAWN_TRANSFORM: return "pointToSpawnTransform";
    case SpawnNode::BOOK_TRANSFORM: return "bookTransform";
    case SpawnNode::FIRE_POINT: return "firePoint";
    case SpawnNode::PROJECTILE_SPAWN_OBJ_ULT: return "projectileSpawnObjUlt";
    // SELF is the unit's own node and has no child to look for; NodesUsed leaves it out, so this
    // empty name doesn't reach the search in Equip.
    case SpawnNode::SELF: return "";
    case SpawnNode::PROJECTILE_SPAWN_OBJ: break;
  }
  return "projectileSpawnObj";
}

// Collects the nodes without duplicates, from the shot, then the steps, then the timeline. For the
// Admiral the gun shot gives the gun's spot, the first step adds the jetpack, and the second names
// the gun's spot again and adds nothing, so the result has two nodes.
std::vector<Cat::SpawnNode> UnitEffectCatalogue::NodesUsed(const ControllerClass& kind) {
  std::vector<SpawnNode> out;
  auto add = [&out](SpawnNode n) {
    if (n != SpawnNode::SELF && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  };
  if (kind.shot) add(kind.shot->spawn);
  for (const Step& step : kind.ultimate.steps) add(step.node);
  // Chain lightning has no steps to name its node, so it is added here. The bounty throw's fire
  // point already comes from its first step and is dropped as a duplicate.
  switch (kind.ultimate.timeline) {
    case Timeline::CHAIN_LIGHTNING: add(SpawnNode::MODEL_TRANSFORM); break;
    case Timeline::BOUNTY_THROW: add(SpawnNode::FIRE_POINT); break;
    default: break;
  }
  return out;
}

// Gives the model its effect controller and returns it, or null when the model has no node or the
// type has no class.
EffectController* UnitEffectCatalogue::Equip(UnitController& model, Unit::UnitType type) {
  engine::Node* root = model.node();
  if (!root) return nullptr;
  // Any controller already on the root wins, whatever its class, and is returned as it is. This
  // also makes a second call return the first one's controller instead of adding another.
  if (auto* own = root->GetComponent<EffectController>()) return own;
  const ControllerClass* kind = ForUnitType(type);
  // Checked before anything is added, so a type without effects leaves the model as it was.
  if (!kind) return nullptr;
  auto* controller = root->AddComponent<UnitEffectController>();
  // The class name is set before the nodes and the aura, because the controller takes its
  // behaviour from it.
  controller->controllerClass = std::string(kind->name);
  for (SpawnNode which : NodesUsed(*kind)) {
    const std::string_view field = SpawnNodeName(which);
    // A node authored in the model is preferred, at whatever depth it sits, and keeps its
    // position.
    engine::Node* spawn = root->FindDeep(field);
    if (!spawn) {
      spawn = engine::Node::Create(std::string(field), root);
      spawn->SetLocalPosition(DefaultPosition(which));
    }
    controller->SpawnNode(which) = spawn;
  }
  // Done before the controller is registered below, so whoever sees it through the model finds the
  // aura already equipped.
  if (kind->ultimate.timeline == Timeline::AURA) controller->EquipAura();
  // Registered only now that it knows its class (the model may have been awake already).
  model.ultimateEffectController = controller;
  return controller;
}

}  // namespace Skarnvald
