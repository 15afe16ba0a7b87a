// The effect names of the server reach the controllers with a behaviour of their own
// through the client's general effect configuration, each with the effects it plays.
#include "battlefield/effects/general_effect_config.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "battlefield/effects/blessed_vitality_buff_effect_controller.h"
#include "battlefield/effects/boon_of_mutation_debuff_effect_controller.h"
#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/fiery_anvil_effect_controller.h"
#include "battlefield/effects/fluid_firing_style_effect_controller.h"
#include "battlefield/effects/gleamplume_debuff_effect_controller.h"
#include "battlefield/effects/glory_seeler_effect_controller.h"
#include "battlefield/effects/gnashcrown_shadow_step_effect_controller.h"
#include "battlefield/effects/petty_vengeance_effect_controller.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "engine/data/json.h"

namespace Skarnvald {
namespace {

using Type = AddressConfig::EffectType;

// Uses the configuration that the started effect manager holds, not one written in the test, so a
// failure can come from the content as well as from the code. The path checked is the one from
// server name to effect type to controller.
TEST(GeneralEffectConfigPlayKinds, EachServerNameReachesItsControllerWithItsEffects) {
  engine::HeadlessHarness harness;
  ASSERT_TRUE(testing::StartEffects(harness, true));
  const GeneralEffectConfig& config = EffectManager::Instance()->GeneralEffectConfig();
  struct Case {
    const char* name;
    // A reference, because type_info cannot be copied; the objects typeid yields live until the
    // program ends.
    const std::type_info& controller;
    std::vector<Type> effects;
  };
  // The effect lists are compared in order, with the main effect before its follow-up. Two names
  // may lead to the same class and effect, as BoonOfMutation and DevolveHex do.
  const Case cases[] = {
      {"BlessedVitality",
       typeid(BlessedVitality_Buff_EffectController),
       {Type::ULTIMATE_FESTERKIN_SORCERER_BLESSED_VITALITY_BUFF,
        Type::ULTIMATE_FESTERKIN_SORCERER_BLESSED_VITALITY_BUFF_END}},
      {"Gleamplume", typeid(Gleamplume_Debuff_EffectController), {Type::ULTIMATE_KESTRANE_WATCHFUL_GUARDIAN}},
      {"BoonOfMutation",
       typeid(BoonOfMutation_Debuff_EffectController),
       {Type::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION}},
      {"DevolveHex", typeid(BoonOfMutation_Debuff_EffectController), {Type::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION}},
      {"invisibility", typeid(Gnashcrown_ShadowStep_EffectController), {Type::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP}},
      {"FieryAnvil",
       typeid(FieryAnvil_EffectController),
       {Type::PASSIVE_FORGEBRUTE_FIERY_ANVIL_BLOOD, Type::PASSIVE_FORGEBRUTE_FIERY_ANVIL_BLOOD_GROUND}},
      {"FluidFiringStyle",
       typeid(FluidFiringStyle_EffectController),
       {Type::PASSIVE_ULVASHI_REAVER_FLUID_FIRING_STYLE}},
      {"GlorySeeker", typeid(Glory_Seeler_EffectController), {Type::PASSIVE_AEROLANT_GLORY_SEEKER}},
      {"ExplodeOnDeath", typeid(Petty_Vengeance_EffectController), {Type::PASSIVE_PETTY_VENGANCE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GeneralEffectController* controller =
        config.GetEffectController(AddressConfig::GetEffectTypeFromString(c.name));
    // Must stop the case here, since the lines below dereference the pointer.
    ASSERT_NE(controller, nullptr);
    // typeid of the dereferenced pointer gives the exact class of the object, so even a derived
    // class would fail.
    EXPECT_EQ(typeid(*controller), c.controller);
    EXPECT_EQ(controller->EffectTypesToLoad(), c.effects);
    // A play copy is of the same class and starts with nothing of a play.
    auto play = controller->MakePlayCopy();
    // Fails if a controller names the wrong class as the Derived argument of PlayCopyable, because
    // that argument decides what the copy is made as.
    EXPECT_EQ(typeid(*play), c.controller);
    // The effect settings have to be carried over by each class's copy constructor or its bases.
    EXPECT_EQ(play->EffectTypesToLoad(), c.effects);
    EXPECT_FALSE(play->IsPlaying());
  }
}

// Covers both ways a follow-up can fail: entry a has none, entry b names an unknown one. Entry c
// needs none and shows that bad entries do not stop the reading.
TEST(GeneralEffectConfigPlayKinds, AKindMissingItsFollowUpEffectIsLeftOutWithAnError) {
  engine::HeadlessHarness harness;
  GeneralEffectConfig config;
  const int kept = config.Read(engine::Json::Parse(R"({"controllers":[
    {"field":"a","controller":"A","kind":"buffWithEndEffect","key":"GENERAL_HEAL","effect":"GENERAL_HEAL"},
    {"field":"b","controller":"B","kind":"chained","key":"GENERAL_FIRE","effect":"GENERAL_FIRE",
     "followUpEffect":"NOT_AN_EFFECT"},
    {"field":"c","controller":"C","kind":"modelSwap","key":"GENERAL_POISON","effect":"GENERAL_POISON"}]})"));
  EXPECT_EQ(kept, 1);
  // The quotes are empty because the absent value was read as an empty name.
  EXPECT_TRUE(harness.LogContains("entry 'a' left out: unknown followUpEffect \"\""));
  EXPECT_TRUE(harness.LogContains("entry 'b' left out: unknown followUpEffect \"NOT_AN_EFFECT\""));
  // The rejected entry's key was valid, yet it must not select anything.
  EXPECT_EQ(config.GetEffectController(Type::GENERAL_HEAL), nullptr);
  // A cast of a null pointer gives null as well, so this also fails if the entry was not found.
  EXPECT_NE(
      dynamic_cast<const BoonOfMutation_Debuff_EffectController*>(config.GetEffectController(Type::GENERAL_POISON)),
      nullptr);
}

}  // namespace
}  // namespace Skarnvald
