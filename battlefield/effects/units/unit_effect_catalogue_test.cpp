// The catalogue of unit effect controllers: which class a unit kind's model carries, what
// each shooting class fires, and how a loaded model is equipped.
#include "battlefield/effects/units/unit_effect_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "battlefield/battlefield_components.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/unit_controller.h"
#include "engine/content/content_template.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"

namespace Skarnvald {
namespace {

using Cat = UnitEffectCatalogue;
using T = AddressConfig::EffectType;
using UT = Unit::UnitType;

// A span has no equality operator, so the declared types are copied into a vector that EXPECT_EQ
// can compare, order included.
std::vector<T> ListOf(const Cat::ControllerClass& c) {
  return {c.effectTypesToLoad.begin(), c.effectTypesToLoad.end()};
}

// Each row goes through both lookups, by unit kind and by name, and the two must return the same
// address: one table entry, not two equal ones. For a row with `shoots` false the loop checks that
// `shot` is empty and skips the remaining columns, which are fillers there.
TEST(UnitEffectCatalogueTest, UnitKindsPickTheirClassAndItsShot) {
  struct Case {
    UT type;
    const char* className;
    bool shoots;
    T projectile;
    Cat::SpawnNode spawn;
    bool faces;
    Cat::Arrival arrival;
  };
  using S = Cat::SpawnNode;
  using A = Cat::Arrival;
  // The class name cannot be worked out from the kind's name: LORD_BASTIVAR carries
  // LordVaelorin_EffectController and CHRONSENTRY carries IxalotChronsentry_EffectController. Rows
  // like these pin the mapping itself.
  const Case cases[] = {
      {UT::KESTRANE, "Kestranes_EffectController", true, T::GENERAL_ARROW, S::ARROW_SPAWN_OBJ, true, A::STOP_AND_CLEAR},
      {UT::ORLUM_RUNEMASTER, "Orlum_Runemaster_EffectController", true, T::GENERAL_MAGIC_PROJECTILE,
       S::PROJECTILE_SPAWN_OBJ, false, A::STOP_AND_CLEAR},
      {UT::AVIZOR_SHAMAN, "Avizor_Shaman_EffectController", true, T::GENERAL_MAGIC_PROJECTILE, S::ARROW_SPAWN_OBJ,
       false, A::STOP_AND_CLEAR},
      {UT::HEVRIK_THUNDERERS, "Hevrik_Thunderer_EffectController", true, T::GENERAL_BULLET, S::ARROW_SPAWN_OBJ, false,
       A::STOP_THEN_RELEASE},
      {UT::AEROLANT_ADMIRAL, "Aerolant_Admiral_EffectController", true, T::GENERAL_BULLET, S::GUN_FIRE_SPOT, false,
       A::STOP_THEN_RELEASE},
      {UT::ZAPWRIGHT_ACOLYTE, "ZapwrightAcolyte_EffectController", true, T::GENERAL_ZAPWRIGHT_ORB, S::ARROW_SPAWN_OBJ,
       false, A::IMPACT_BURST},
      {UT::LORD_BASTIVAR, "LordVaelorin_EffectController", false, T::NONE, S::PROJECTILE_SPAWN_OBJ, false,
       A::STOP_AND_CLEAR},
      {UT::FIEND_OF_VESSALINE, "FiendsOfVessaline_EffectController", false, T::NONE, S::PROJECTILE_SPAWN_OBJ, false,
       A::STOP_AND_CLEAR},
      {UT::CHRONSENTRY, "IxalotChronsentry_EffectController", false, T::NONE, S::PROJECTILE_SPAWN_OBJ, false,
       A::STOP_AND_CLEAR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    const Cat::ControllerClass* kind = Cat::ForUnitType(c.type);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->name, c.className);
    EXPECT_EQ(kind, Cat::Find(c.className));
    // A mismatch ends the test here, because the lines below read through `shot`, and doing that
    // on an empty optional is undefined.
    ASSERT_EQ(kind->shot.has_value(), c.shoots);
    if (!c.shoots) continue;
    EXPECT_EQ(kind->shot->projectile, c.projectile);
    EXPECT_EQ(kind->shot->spawn, c.spawn);
    EXPECT_EQ(kind->shot->facesUnit, c.faces);
    EXPECT_EQ(kind->shot->arrival, c.arrival);
  }
  // The flash is set per class and not implied by being a shooter: the admiral has one, the plain
  // AEROLANT shoots without. Both lines read through the pointer and the optional unchecked, so
  // both kinds must keep a class with a shot.
  EXPECT_EQ(Cat::ForUnitType(UT::AEROLANT_ADMIRAL)->shot->muzzleFlash, T::GENERAL_GUN_FIRE_EFFECT);
  EXPECT_EQ(Cat::ForUnitType(UT::AEROLANT)->shot->muzzleFlash, T::NONE);
}

TEST(UnitEffectCatalogueTest, KindsWithoutEffectsOfTheirOwnAndUnknownNamesHaveNoClass) {
  for (UT type : {UT::NONE, UT::GRUBBINS, UT::IXALOT_GUARD, UT::WITCH_SIDHRA, UT::ULVASHI_THRALLS, UT::GNAWBRUTE}) {
    SCOPED_TRACE(Unit::GetTypeName(type));
    EXPECT_EQ(Cat::ForUnitType(type), nullptr);
  }
  // Names match whole and by exact case: the empty name, a name without its suffix and a
  // lower-case spelling each give null, not a near match.
  EXPECT_EQ(Cat::Find(""), nullptr);
  EXPECT_EQ(Cat::Find("Kestranes"), nullptr);
  EXPECT_EQ(Cat::Find("kestranes_effectcontroller"), nullptr);
}

// Vectors compare position by position, so swapping two entries fails the test even when the same
// types are declared.
TEST(UnitEffectCatalogueTest, ListsKeepTheirStoredOrder) {
  EXPECT_EQ(ListOf(*Cat::Find("Sorrowmaw_EffectController")),
            (std::vector<T>{T::PASSIVE_SORROWMAW_MUNIFICENT_BOUNTY_HIT, T::PASSIVE_SORROWMAW_MUNIFICENT_BOUNTY_SHOOT,
                            T::PASSIVE_SORROWMAW_BOUNTY_HEAD_1, T::PASSIVE_SORROWMAW_BOUNTY_HEAD_2,
                            T::PASSIVE_SORROWMAW_BOUNTY_HEAD_3, T::PASSIVE_SORROWMAW_BOUNTY_HEAD_4,
                            T::PASSIVE_SORROWMAW_BOUNTY_HEAD_5}));
  EXPECT_EQ(ListOf(*Cat::Find("Aerolant_Admiral_EffectController")),
            (std::vector<T>{T::GENERAL_BULLET, T::GENERAL_GUN_FIRE_EFFECT,
                            T::ULTIMATE_AEROLANT_ADMIRAL_MASTER_OF_THE_SKIES_GUNFIRE,
                            T::ULTIMATE_AEROLANT_ADMIRAL_MASTER_OF_THE_SKIES_JETPACK}));
  // A class may declare no effect types at all; it is still found by name, and its list is empty.
  EXPECT_TRUE(ListOf(*Cat::Find("Sanguir_Medusa_EffectController")).empty());
}

// The table as a whole: unique names, the shots follow their projectile type, every class
// declares what it fires, and every class but the mounted variant belongs to one unit kind.
TEST(UnitEffectCatalogueTest, TheTableIsConsistent) {
  std::set<std::string_view> names;
  std::map<T, int> shotsByType;
  for (const Cat::ControllerClass& c : Cat::Classes()) {
    SCOPED_TRACE(std::string(c.name));
    // `second` is false when the name was already in the set, so the later of two equal names is
    // the one reported.
    EXPECT_TRUE(names.insert(c.name).second) << "named twice";
    EXPECT_TRUE(c.name.ends_with("_EffectController"));
    if (!c.shot) continue;
    ++shotsByType[c.shot->projectile];
    const std::vector<T> list = ListOf(c);
    // The controller's EffectTypesToLoad returns this list and nothing else, so a projectile
    // missing from it would be fired without having been declared. The muzzle flash below is held
    // to the same rule.
    EXPECT_NE(std::find(list.begin(), list.end(), c.shot->projectile), list.end()) << "declares its projectile";
    if (c.shot->muzzleFlash != T::NONE) {
      EXPECT_NE(std::find(list.begin(), list.end(), c.shot->muzzleFlash), list.end()) << "declares its flash";
    }
    // Facing and arrival go with the projectile type: arrows turn with the unit, bullets and magic
    // projectiles do not, and bullets alone stop and then release. For the orb just the arrival is
    // fixed. A class firing any other type lands in `default` and fails until a case is written
    // for it.
    switch (c.shot->projectile) {
      case T::GENERAL_ARROW:
        EXPECT_TRUE(c.shot->facesUnit);
        EXPECT_EQ(c.shot->arrival, Cat::Arrival::STOP_AND_CLEAR);
        break;
      case T::GENERAL_BULLET:
        EXPECT_FALSE(c.shot->facesUnit);
        EXPECT_EQ(c.shot->arrival, Cat::Arrival::STOP_THEN_RELEASE);
        break;
      case T::GENERAL_MAGIC_PROJECTILE:
        EXPECT_FALSE(c.shot->facesUnit);
        EXPECT_EQ(c.shot->arrival, Cat::Arrival::STOP_AND_CLEAR);
        break;
      case T::GENERAL_ZAPWRIGHT_ORB: EXPECT_EQ(c.shot->arrival, Cat::Arrival::IMPACT_BURST); break;
      default: ADD_FAILURE() << "no shot of this type";
    }
  }
  // The totals are exact on purpose: 5 + 3 + 17 + 1 makes 26 classes with a shot, which leaves 27
  // of the 53 without. Adding, removing or re-arming a class means changing these numbers too.
  EXPECT_EQ(names.size(), 53u);
  EXPECT_EQ(shotsByType, (std::map<T, int>{{T::GENERAL_ARROW, 5},
                                           {T::GENERAL_BULLET, 3},
                                           {T::GENERAL_MAGIC_PROJECTILE, 17},
                                           {T::GENERAL_ZAPWRIGHT_ORB, 1}}));

  // Walks the numbers 0 to 100 as unit kinds and counts how many lead to each class. A kind
  // numbered above 100 would not be counted, and its class would then fail below with 0 instead of
  // 1.
  std::map<std::string_view, int> kindsPerClass;
  for (int value = 0; value <= 100; ++value)
    if (const Cat::ControllerClass* c = Cat::ForUnitType(static_cast<UT>(value))) ++kindsPerClass[c->name];
  for (const Cat::ControllerClass& c : Cat::Classes()) {
    SCOPED_TRACE(std::string(c.name));
    // Reading a class that no kind led to inserts it with 0, which is the expected count for the
    // mounted variant and a failure for the others.
    EXPECT_EQ(kindsPerClass[c.name], c.name == "LordVaelorinOnSkarreth_EffectController" ? 0 : 1);
  }
}

class UnitEffectEquipTest : public ::testing::Test {
 protected:
  // Builds a bare model: a root node carrying a UnitController and no effect controller, the state
  // in which Equip has to add one.
  UnitController* Model(const char* name = "Unit Model") {
    return engine::Node::Create(name)->AddComponent<UnitController>();
  }
  engine::HeadlessHarness harness;
};

TEST_F(UnitEffectEquipTest, AModelWithoutControllerGetsItsKindsClassAndASpawnNodeAtTheHand) {
  UnitController* model = Model();
  EffectController* equipped = Cat::Equip(*model, UT::KESTRANE);
  auto* controller = dynamic_cast<UnitEffectController*>(equipped);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->node(), model->node());
  EXPECT_EQ(controller->controllerClass, "Kestranes_EffectController");
  EXPECT_EQ(model->ultimateEffectController, static_cast<IUnitEffectController*>(controller));
  // This class uses the arrow field and not the projectile field, so a node is made for the first
  // and the second stays null. The new node hangs directly under the model's root, and the
  // position is checked as a range, not as exact numbers.
  engine::Node* spawn = controller->arrowSpawnObj.Get();
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->parent(), model->node());
  EXPECT_GT(spawn->localPosition().y, 0.5f) << "above the feet";
  EXPECT_GT(spawn->localPosition().z, 0.0f) << "in front of the model";
  EXPECT_EQ(controller->projectileSpawnObj.Get(), nullptr);
  EXPECT_EQ(controller->EffectTypesToLoad(),
            (std::vector<T>{T::ULTIMATE_KESTRANE_WATCHFUL_GUARDIAN, T::GENERAL_ARROW}));

  // Equipping again keeps what the model has.
  EXPECT_EQ(Cat::Equip(*model, UT::VENTRIX), equipped);
  EXPECT_EQ(model->node()->GetComponents<EffectController>().size(), 1u);
}

TEST_F(UnitEffectEquipTest, AnAuthoredSpawnNodeIsUsedAndAKindWithoutShotGetsNone) {
  UnitController* model = Model();
  // The authored node sits two levels down, under an arm, so this also shows that Equip searches
  // the whole model for the field's name and not just the root's children.
  engine::Node* hand = engine::Node::Create("projectileSpawnObj", engine::Node::Create("Arm R", model->node()));
  auto* controller = dynamic_cast<UnitEffectController*>(Cat::Equip(*model, UT::ORLUM_RUNEMASTER));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->projectileSpawnObj.Get(), hand);
  EXPECT_EQ(model->node()->FindDeep("arrowSpawnObj"), nullptr) << "no node made for another field";

  UnitController* melee = Model("Melee");
  auto* plain = dynamic_cast<UnitEffectController*>(Cat::Equip(*melee, UT::CINDERAX_BERZERKER));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->controllerClass, "Cinderax_EffectController");
  // This kind has a class, but the class uses no node field, so a controller is added and no child
  // node is.
  EXPECT_EQ(melee->node()->childCount(), 0);

  UnitController* none = Model("No Effects");
  // A kind without a class leaves the model untouched: null comes back and the model's controller
  // field stays null.
  EXPECT_EQ(Cat::Equip(*none, UT::GRUBBINS), nullptr);
  EXPECT_EQ(none->ultimateEffectController, nullptr);
}

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

// A template that brings its own controller: the catalogue leaves it be, a copy of the model
// shoots from its own spawn node, and a class name the catalogue does not know is reported.
TEST_F(UnitEffectEquipTest, ATemplatesOwnControllerIsKeptAndCopiedWithItsSpawnNode) {
  // The templates below name their components by text, so the types have to be registered before
  // any template is parsed or instantiated.
  BattlefieldComponents::RegisterComponentTypes();
  std::string error;
  auto archer = engine::ContentTemplate::FromText("units/archer", R"({"name":"Archer","components":[
      {"type":"UnitController"},
      {"type":"UnitEffectController","controllerClass":"Avizor_Skyfire_EffectController",
       "arrowSpawnObj":"Bow/Tip","instantiateVFXWhenOffScreen":false}],
    "children":[{"name":"Bow","children":[{"name":"Tip","position":[0,1,0.5]}]}]})",
                                                  nullptr, error);
  ASSERT_TRUE(archer) << error;
  engine::Node* model = archer->Instantiate(nullptr, &error);
  ASSERT_NE(model, nullptr) << error;
  auto* own = model->GetComponent<UnitEffectController>();
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->instantiateVFXWhenOffScreen);
  // The template gives the spawn node as a path from the model's root, and instantiating turns
  // "Bow/Tip" into a reference to that node.
  EXPECT_EQ(own->arrowSpawnObj.Get(), model->Find("Bow/Tip"));
  UnitController* unit = model->GetComponent<UnitController>();
  EXPECT_EQ(unit->ultimateEffectController, static_cast<IUnitEffectController*>(own));
  EXPECT_EQ(Cat::Equip(*unit, UT::VENTRIX), own) << "the template's class wins over the kind's";
  EXPECT_EQ(own->controllerClass, "Avizor_Skyfire_EffectController");

  // A copy must not share nodes with its source: OnCloned remaps the spawn node to the copy's own
  // "Bow/Tip", and the copied UnitController must point at the copied effect controller.
  engine::Node* copy = engine::Node::Instantiate(*model);
  auto* copied = copy->GetComponent<UnitEffectController>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->arrowSpawnObj.Get(), copy->Find("Bow/Tip"));
  EXPECT_EQ(copy->GetComponent<UnitController>()->ultimateEffectController,
            static_cast<IUnitEffectController*>(copied));

  // The capture starts before the template is parsed, so the single error counted covers both
  // parsing and instantiating. An unknown class name does not make the load fail: the model is
  // built, and its controller simply declares no effects.
  engine::LogCapture log;
  auto unknown =
      engine::ContentTemplate::FromText("units/odd", R"({"name":"Odd","components":[{"type":"UnitController"},
      {"type":"UnitEffectController","controllerClass":"Odd_EffectController"}]})",
                                        nullptr, error);
  ASSERT_TRUE(unknown) << error;
  engine::Node* odd = unknown->Instantiate(nullptr, &error);
  ASSERT_NE(odd, nullptr) << error;
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(odd->GetComponent<UnitEffectController>()->EffectTypesToLoad().empty());
}

}  // namespace
}  // namespace Skarnvald
