#include "battlefield/effects/units/unit_effect_catalogue.h"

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
constexpr Cat::Shot Bullet{T::GENERAL_BULLET, Cat::SpawnNode::ARROW_SPAWN_OBJ, false, Cat::Arrival::STOP_THEN_RELEASE};
constexpr Cat::Shot Magic{T::GENERAL_MAGIC_PROJECTILE, Cat::SpawnNode::PROJECTILE_SPAWN_OBJ, false,
                          Cat::Arrival::STOP_AND_CLEAR};
constexpr Cat::Shot MagicFromArrowSpawn{T::GENERAL_MAGIC_PROJECTILE, Cat::SpawnNode::ARROW_SPAWN_OBJ, false,
                                        Cat::Arrival::STOP_AND_CLEAR};
constexpr Cat::Shot Orb{T::GENERAL_ZAPWRIGHT_ORB, Cat::SpawnNode::ARROW_SPAWN_OBJ, false, Cat::Arrival::IMPACT_BURST};
constexpr Cat::Shot GunShot{T::GENERAL_BULLET, Cat::SpawnNode::GUN_FIRE_SPOT, false, Cat::Arrival::STOP_THEN_RELEASE,
                            T::GENERAL_GUN_FIRE_EFFECT};

template <int... V>
constexpr std::array<T, sizeof...(V)> kTypes{static_cast<T>(V)...};

// Classes whose only behaviour is their ultimate or passive still appear with their lists:
// the board unit then calls hooks that do nothing.
const std::array<Cat::ControllerClass, 53> kClasses{{
    {"Aegant_EffectController", kTypes<66, 67, 68>, std::nullopt},
    {"Aerolant_Admiral_EffectController", kTypes<3, 6, 103, 102>, GunShot},
    {"Aerolant_EffectController", kTypes<3>, Bullet},
    {"Ashprophet_EffectController", kTypes<4>, Magic},
    {"AshwroughtBezerker_EffectController", kTypes<46>, std::nullopt},
    {"Avizor_Shaman_EffectController", kTypes<4>, MagicFromArrowSpawn},
    {"Avizor_Skyfire_EffectController", kTypes<2>, Arrow},
    {"BeastOfVrasmoth_EffectController", kTypes<50>, std::nullopt},
    {"Brewmatron_EffectController", kTypes<4, 98>, MagicFromArrowSpawn},
    {"Bruxodon_EffectController", kTypes<44>, std::nullopt},
    {"ChitlanGlyphcaller_EffectController", kTypes<76, 4>, Magic},
    {"Chitlan_Astromane_EffectController", kTypes<2, 51>, Arrow},
    {"Cinderax_EffectController", kTypes<65>, std::nullopt},
    {"Drainskulk_EffectController", kTypes<45>, std::nullopt},
    {"ElderboughAncient_EffectController", kTypes<80, 81>, std::nullopt},
    {"FesterkinSorcerer_EffectController", kTypes<4>, Magic},
    {"FiendsOfVessaline_EffectController", kTypes<>, std::nullopt},
    {"Forgebrute_EffectController", kTypes<32, 33>, std::nullopt},
    {"Fumecarrier_EffectController", kTypes<47>, std::nullopt},
    {"Gorebanner_EffectController", kTypes<4>, Magic},
    {"Guisewalker_EffectController", kTypes<4, 100>, MagicFromArrowSpawn},
    {"Gurgleby_Droolfluter_EffectController", kTypes<72, 4>, Magic},
    {"HerdcallerShaman_EffectController", kTypes<4>, Magic},
    {"Hevrik_Thunderer_EffectController", kTypes<78, 3>, Bullet},
    {"Hornbrute_Thaumaturge_EffectController", kTypes<84>, std::nullopt},
    {"IxalotChronsentry_EffectController", kTypes<74>, std::nullopt},
    {"IxalotEmberscale_EffectController", kTypes<73>, std::nullopt},
    {"Kestranes_EffectController", kTypes<60, 2>, Arrow},
    {"Leafcrone_EffectController", kTypes<77>, std::nullopt},
    {"LordVaelorinOnSkarreth_EffectController", kTypes<10>, std::nullopt},
    {"LordVaelorin_EffectController", kTypes<79>, std::nullopt},
    {"Mirethane_EffectController", kTypes<75>, std::nullopt},
    {"NerevaiFatewatcher_EffectController", kTypes<4>, Magic},
    {"NerevaiWavebinder_EffectController", kTypes<91, 4>, Magic},
    {"NerevaiWraithflayer_EffectController", kTypes<97>, std::nullopt},
    {"Orlum_Runemaster_EffectController", kTypes<85, 4>, Magic},
    {"Ossavis_EffectController", kTypes<48, 45>, std::nullopt},
    {"Palladine_EffectController", kTypes<69>, std::nullopt},
    {"Rootspectre_EffectController", kTypes<62, 4>, Magic},
    {"Rotcantor_EffectController", kTypes<82, 4>, Magic},
    {"Sanguir_Medusa_EffectController", kTypes<>, std::nullopt},
    {"Serpessa_EffectController", kTypes<2>, Arrow},
    {"Sorrowmaw_EffectController", kTypes<38, 37, 39, 40, 41, 42, 43>, std::nullopt},
    {"TheVeilmara_EffectController", kTypes<87, 4>, Magic},
    {"ThalassorKing_EffectController", kTypes<96>, std::nullopt},
    {"UlvashiReaver_EffectController", kTypes<2>, Arrow},
    {"VelmoorHunter_EffectController", kTypes<83>, std::nullopt},
    {"Ventrix_EffectController", kTypes<70, 71, 4>, Magic},
    {"Vindicar_EffectController", kTypes<53>, std::nullopt},
    {"Vorgrath_EffectController", kTypes<88, 89>, std::nullopt},
    {"Wanconjurer_EffectController", kTypes<93, 94, 95, 4>, Magic},
    {"Wrathhorn_EffectController", kTypes<86>, std::nullopt},
    {"ZapwrightAcolyte_EffectController", kTypes<92, 5>, Orb},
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

// Where a model without an authored spawn node shoots from: hand height, in front.
constexpr engine::Vector3 kDefaultSpawnPosition{0.3f, 0.85f, 0.35f};

}  // namespace

std::span<const Cat::ControllerClass> UnitEffectCatalogue::Classes() { return kClasses; }

const Cat::ControllerClass* UnitEffectCatalogue::Find(std::string_view className) {
  for (const ControllerClass& c : kClasses)
    if (c.name == className) return &c;
  return nullptr;
}

const Cat::ControllerClass* UnitEffectCatalogue::ForUnitType(Unit::UnitType type) {
  for (const auto& [unitType, name] : kByUnitType)
    if (unitType == type) return Find(name);
  return nullptr;
}

std::string_view UnitEffectCatalogue::SpawnNodeName(SpawnNode spawn) {
  switch (spawn) {
    case SpawnNode::ARROW_SPAWN_OBJ: return "arrowSpawnObj";
    case SpawnNode::GUN_FIRE_SPOT: return "gunFireSpot";
    case SpawnNode::PROJECTILE_SPAWN_OBJ: break;
  }
  return "projectileSpawnObj";
}

EffectController* UnitEffectCatalogue::Equip(UnitController& model, Unit::UnitType type) {
  engine::Node* root = model.node();
  if (!root) return nullptr;
  if (auto* own = root->GetComponent<EffectController>()) return own;
  const ControllerClass* kind = ForUnitType(type);
  if (!kind) return nullptr;
  auto* controller = root->AddComponent<UnitEffectController>();
  controller->controllerClass = std::string(kind->name);
  if (kind->shot) {
    const std::string_view field = SpawnNodeName(kind->shot->spawn);
    engine::Node* spawn = root->FindDeep(field);
    if (!spawn) {
      spawn = engine::Node::Create(std::string(field), root);
      spawn->SetLocalPosition(kDefaultSpawnPosition);
    }
    controller->SpawnNode(kind->shot->spawn) = spawn;
  }
  // Registered only now that it knows its class (the model may have been awake already).
  model.ultimateEffectController = controller;
  return controller;
}

}  // namespace Skarnvald
