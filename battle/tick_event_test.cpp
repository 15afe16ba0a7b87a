/*
 * Feeds single JSON tick entries to the event reader and checks both of its outputs: the unit
 * events it returns, and what it leaves in the BattleInfo passed along, namely effect events,
 * spell targets and shared spell objects. The fixture's reads all go to one BattleInfo, so
 * successive reads within a test act like entries of one round. Tests that count records therefore
 * need it to start empty, and a test that counts per case resets it again inside its loop. The
 * type lookup and the effect parser are also called directly, without any match state.
 */
#include "battle/tick_event.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/battle_info.h"
#include "battle/testdata/parse_json.h"

namespace Skarnvald {
namespace {

using ET = TickEvent::EventType;

engine::Json J(std::string_view text) { return testing::ParseJson(text); }

class TickEventRead : public ::testing::Test {
 protected:
  // Test bodies dereference EffectTickEvents and SpellTargets without a null check, so the reset
  // has to leave both usable.
  void SetUp() override { info.ResetForNewRound(); }
  // The time is that of the tick entry, in milliseconds; a returned event may carry a later one.
  TickEventList Read(int t, const char* text) { return TickEvent::TickEventsFromToken(t, J(text), info); }
  BattleInfo info;
};

TEST_F(TickEventRead, UltimateStartWithCastingTimeSplitsIntoCastAndMovedStart) {
  auto events = Read(1200, R"({"uid":"a","type":"ultimate_start","spell":{"id":7,"castingTime":0.5,"fireTime":0.25}})");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->Type, ET::ULTIMATE_CAST);
  EXPECT_EQ(events[0]->TickTime, 1200);
  EXPECT_EQ(events[0]->UnitID, "a");
  EXPECT_EQ(events[1]->Type, ET::ULTIMATE_START);
  // Casting time is in seconds and tick times in milliseconds: 1200 + 0.5 * 1000 = 1700.
  EXPECT_EQ(events[1]->TickTime, 1700);
  ASSERT_NE(events[0]->UltimateCastEvent(), nullptr);
  ASSERT_NE(events[1]->UltimateStartEvent(), nullptr);
  EXPECT_FLOAT_EQ(events[0]->UltimateCastEvent()->CastingTime, 0.5f);
  EXPECT_FLOAT_EQ(events[1]->UltimateStartEvent()->FiringTime, 0.25f);
  auto spell = events[1]->UltimateStartEvent()->SpellInfo;
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(spell->SpellID, 7);
  // Pointer equality is the point here and on the next line: cast, start and match state hold one
  // spell object, so data written to it later is seen through all of them.
  EXPECT_EQ(events[0]->UltimateCastEvent()->SpellInfo, spell);
  EXPECT_EQ(info.GetSpellEffectInfo(7), spell);
}

TEST_F(TickEventRead, UltimateStartWithoutSpellOrCastingTimeStaysOneEvent) {
  for (const char* text : {R"({"uid":"a","type":"ultimate_start"})",
                           R"({"uid":"a","type":"ultimate_start","spell":{"id":3,"castingTime":0}})",
                           R"({"uid":"a","type":"ultimate_start","spell":null})"}) {
    auto events = Read(1200, text);
    ASSERT_EQ(events.size(), 1u) << text;
    EXPECT_EQ(events[0]->Type, ET::ULTIMATE_START);
    EXPECT_EQ(events[0]->TickTime, 1200);
    // The payload exists in all three cases, but the spell inside it can be null, so a reader of
    // the event has to check SpellInfo before using it.
    ASSERT_NE(events[0]->UltimateStartEvent(), nullptr);
  }
  // Without "spell" the record stays empty; the reader never invents one.
  auto events = Read(1200, R"({"uid":"a","type":"ultimate_start"})");
  EXPECT_EQ(events[0]->UltimateStartEvent()->SpellInfo, nullptr);
  auto fire = Read(1300, R"({"uid":"a","type":"ultimate_fire"})");
  ASSERT_EQ(fire.size(), 1u);
  EXPECT_EQ(fire[0]->UltimateFireEvent()->SpellInfo, nullptr);
}

TEST_F(TickEventRead, HugeCastingTimeStaysInRange) {
  // 1e30 seconds fits no int, and only 5 ms remain before INT_MAX, so the sum has to be clamped
  // before it is converted; a plain int addition would overflow.
  auto events = Read(INT_MAX - 5, R"({"uid":"a","type":"ultimate_start","spell":{"id":1,"castingTime":1e30}})");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]->TickTime, INT_MAX);
  // A negative casting time counts like zero: no cast event is split off, and the start stays at
  // 10 instead of moving back to -2990.
  events = Read(10, R"({"uid":"a","type":"ultimate_start","spell":{"id":1,"castingTime":-3}})");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->TickTime, 10);
}

TEST_F(TickEventRead, UltimateFireWritesBoardTargetsIntoTheSharedSpell) {
  // This read must come first, as it registers spell 9 for the fire event to find. Without a
  // casting time the start is the only event, hence index 0 below.
  auto start = Read(100, R"({"uid":"a","type":"ultimate_start","spell":{"id":9}})");
  auto fire = Read(400, R"({"uid":"a","type":"ultimate_fire","spell":{"id":9,"target":{"x":2,"y":5},
      "targets":[{"x":1,"y":1},{"x":3},{"x":4.5,"y":0}]}})");
  auto spell = start[0]->UltimateStartEvent()->SpellInfo;
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(fire[0]->UltimateFireEvent()->SpellInfo, spell);
  // Board coordinates lie on the ground plane: the report's y becomes the vector's z, and the
  // vector's y stays 0.
  EXPECT_EQ(spell->BoardTarget, engine::Vector3(2, 0, 5));
  // Three targets were sent, but the one with only an x is left out instead of being placed at y
  // 0.
  ASSERT_EQ(spell->BoardTargets.size(), 2u);
  EXPECT_EQ(spell->BoardTargets[0], engine::Vector3(1, 0, 1));
  EXPECT_EQ(spell->BoardTargets[1], engine::Vector3(4.5f, 0, 0));
}

TEST_F(TickEventRead, MovePayloadFollowsTilePresence) {
  struct Case {
    const char* text;
    engine::Vector3 dest;
    // Follows the presence of "tile", not the event type: a "move" with a tile is instant, while
    // "unit_tile" with plain x and y is not, although its type is MOVE_INSTANT. When a tile is
    // present it alone gives the destination, so the last case reads x as 0 and ignores the outer
    // 9.
    bool instant;
    ET type;
  } cases[] = {
      {R"({"uid":"a","type":"move","tile":{"x":2,"y":4}})", {2, 0, 4}, true, ET::MOVE},
      {R"({"uid":"a","type":"unit_tile","x":3,"y":1})", {3, 0, 1}, false, ET::MOVE_INSTANT},
      {R"({"uid":"a","type":"move","x":5})", {5, 0, 0}, false, ET::MOVE},
      {R"({"uid":"a","type":"move","tile":{"y":2},"x":9})", {0, 0, 2}, true, ET::MOVE},
  };
  for (const auto& c : cases) {
    auto events = Read(0, c.text);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->Type, c.type) << c.text;
    ASSERT_NE(events[0]->MoveEvent(), nullptr);
    EXPECT_EQ(events[0]->MoveEvent()->Destination, c.dest) << c.text;
    EXPECT_EQ(events[0]->MoveEvent()->IsInstant, c.instant) << c.text;
  }
}

TEST_F(TickEventRead, HitWithDamageTypeAddsAnEffectEvent) {
  struct Case {
    const char* damageType;
    Damage::Type type;
    // Empty for types without a named hit effect. An effect event is still recorded for them, even
    // for the unknown word "plasma", which reads as NONE.
    std::string_view effectName;
  } cases[] = {
      {"fire", Damage::Type::FIRE, "Effect_Hit_Fire"},
      {"magical", Damage::Type::MAGICAL, ""},
      {"toxic", Damage::Type::TOXIC, ""},
      {"plasma", Damage::Type::NONE, ""},
  };
  for (const auto& c : cases) {
    // Each hit adds one effect event to the match state, so without this reset the size check
    // below would fail from the second case on.
    info.ResetForNewRound();
    std::string text =
        std::string(R"({"uid":"b","type":"hit","by":"a","damage":12,"health":88,"armor":3,"damageType":")") +
        c.damageType + "\"}";
    auto events = TickEvent::TickEventsFromToken(500, J(text.c_str()), info);
    // The added effect event goes to the match state and not into the returned list, which holds
    // just the hit.
    ASSERT_EQ(events.size(), 1u);
    const HitEventInfo* hit = events[0]->HitEvent();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->DamageType, c.type);
    EXPECT_EQ(hit->Damage, 12);
    EXPECT_EQ(hit->Health, 88);
    EXPECT_EQ(hit->Armor, 3);
    EXPECT_TRUE(hit->HasAttacker());
    EXPECT_EQ(EffectEventInfo::GetEffectNameFromDamageType(c.type), c.effectName);
    ASSERT_EQ(info.EffectTickEvents->size(), 1u) << c.damageType;
    const auto& effect = info.EffectTickEvents->front();
    EXPECT_EQ(effect->Type, ET::EFFECT);
    EXPECT_EQ(effect->UnitID, "b");
    EXPECT_EQ(effect->TickTime, 500);
    // The expected value comes from the same name lookup, so this checks that the two mappings
    // agree, not which effect type a name stands for.
    EXPECT_EQ(effect->EffectEvent()->effectType, AddressConfig::GetEffectTypeFromString(c.effectName));
  }
  // Without "damageType" a hit leaves no effect event behind.
  info.ResetForNewRound();
  Read(1, R"({"uid":"b","type":"hit","damage":1})");
  EXPECT_TRUE(info.EffectTickEvents->empty());
}

TEST_F(TickEventRead, EffectKeysAndInvisibilityGoToTheMatchState) {
  // An entry with "effect" but no "type" yields no unit event; its fields end up only in the match
  // state.
  auto none = Read(250, R"({"uid":"c","effect":"heal","effectId":4,"duration":1.5,"level":2,"targets":3})");
  EXPECT_TRUE(none.empty());
  auto inv = Read(300, R"({"uid":"c","type":"invisibility","duration":2})");
  ASSERT_EQ(inv.size(), 1u);
  EXPECT_EQ(inv[0]->Type, ET::INVISIBILITY);
  // Data stays at its first alternative, as the duration of an invisibility entry is carried by
  // the effect event instead.
  EXPECT_EQ(inv[0]->Data.index(), 0u);
  ASSERT_EQ(info.EffectTickEvents->size(), 2u);
  const EffectEventInfo* heal = (*info.EffectTickEvents)[0]->EffectEvent();
  EXPECT_EQ(heal->effectType, AddressConfig::EffectType::GENERAL_HEAL);
  EXPECT_EQ(heal->EffectID, 4);
  EXPECT_FLOAT_EQ(heal->Duration, 1.5f);
  EXPECT_EQ(heal->Level, 2);
  EXPECT_EQ(heal->TargetCount, 3);
  EXPECT_EQ((*info.EffectTickEvents)[0]->TickTime, 250);
  EXPECT_EQ((*info.EffectTickEvents)[1]->EffectEvent()->effectType,
            AddressConfig::EffectType::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP);
}

TEST_F(TickEventRead, EffectFieldsFollowTheFirstKeyOfEachNameWhateverTheOrder) {
  // Conversions worth knowing when adding cases: level 2.9 is cut to 2, true counts as 1, and the
  // texts "7" and "1.5" read as numbers. Values that cannot be converted, such as an object as
  // uid, an array as id or "soon" as duration, give an empty string or 0.
  struct Case {
    const char* text;
    std::string uid;
    AddressConfig::EffectType effect;
    int id;
    float duration;
    int level;
    int targets;
  } cases[] = {
      {R"({"targets":2,"level":3,"duration":0.5,"effectId":9,"uid":"u","effect":"stun"})", "u",
       AddressConfig::EffectType::GENERAL_STUN, 9, 0.5f, 3, 2},
      // The first of a name counts, also when it is null.
      {R"({"effect":"heal","effect":"stun","uid":"u","uid":"v","level":null,"level":4})", "u",
       AddressConfig::EffectType::GENERAL_HEAL, 0, 0, 0, 0},
      // Without "effect" (or with a null one) the type names the effect.
      {R"({"uid":"u","type":"invisibility","effect":null,"duration":2})", "u",
       AddressConfig::EffectType::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP, 0, 2, 0, 0},
      // Numbers as text and ids as numbers read as they do everywhere.
      {R"({"effect":"heal","uid":12,"effectId":"7","duration":"1.5","level":2.9,"targets":true})", "12",
       AddressConfig::EffectType::GENERAL_HEAL, 7, 1.5f, 2, 1},
      {R"({"effect":5,"uid":{"x":1},"effectId":[1],"duration":"soon"})", "", AddressConfig::EffectType::NONE, 0, 0, 0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // An event comes back even when the effect is not recognised; its effect type is then NONE, as
    // in the last case.
    auto evt = TickEvent::ParseEffectTickEvent(J(c.text), 40);
    ASSERT_NE(evt, nullptr);
    EXPECT_EQ(evt->Type, ET::EFFECT);
    EXPECT_EQ(evt->TickTime, 40);
    EXPECT_EQ(evt->UnitID, c.uid);
    // Hides the fixture's match state of the same name for the rest of the loop body.
    const EffectEventInfo* info = evt->EffectEvent();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->effectType, c.effect);
    EXPECT_EQ(info->EffectID, c.id);
    EXPECT_FLOAT_EQ(info->Duration, c.duration);
    EXPECT_EQ(info->Level, c.level);
    EXPECT_EQ(info->TargetCount, c.targets);
  }
}

TEST_F(TickEventRead, SpellTargetsAreRecordedOncePerUnitAndTick) {
  // Four reads for spell 5 leave three records: the repeat of unit a at 100 is dropped, while unit
  // b at 100 and unit a at 200 differ in unit or time and are kept in reading order.
  Read(100, R"({"uid":"a","spellId":5,"type":"hit"})");
  Read(100, R"({"uid":"a","spellId":5,"type":"hit"})");
  Read(100, R"({"uid":"b","spellId":5,"type":"hit"})");
  Read(200, R"({"uid":"a","spellId":5,"type":"hit"})");
  // The target uses the tick entry's time, before an ultimate start is moved.
  Read(300, R"({"uid":"c","spellId":6,"type":"ultimate_start","spell":{"id":6,"castingTime":1}})");
  // The key is the entry's "spellId". Looking it up with at() throws when the spell is missing,
  // where operator[] on a map would insert an empty list.
  const auto& five = info.SpellTargets->at(5);
  ASSERT_EQ(five.size(), 3u);
  EXPECT_EQ(five[0]->UnitID, "a");
  EXPECT_EQ(five[1]->UnitID, "b");
  EXPECT_EQ(five[2]->SpellHitTickTime, 200);
  ASSERT_EQ(info.SpellTargets->at(6).size(), 1u);
  // The start event itself moves to 1300, one second of casting later.
  EXPECT_EQ(info.SpellTargets->at(6)[0]->SpellHitTickTime, 300);
}

TEST_F(TickEventRead, TypeTextsAreExact) {
  // Matching is case-sensitive, so "Dead" is not a death. "effect" is no type text either, since
  // effects are recognised by their own key.
  struct Case {
    const char* text;
    ET type;
  } cases[] = {{"move", ET::MOVE},
               {"unit_tile", ET::MOVE_INSTANT},
               {"attack", ET::ATTACK},
               {"stun", ET::STUN},
               {"ultimate_start", ET::ULTIMATE_START},
               {"ultimate_fire", ET::ULTIMATE_FIRE},
               {"dead", ET::DEAD},
               {"hit", ET::HIT},
               {"heal", ET::HEAL},
               {"mana", ET::MANA},
               {"boost", ET::BOOST},
               {"invisibility", ET::INVISIBILITY},
               {"Dead", ET::NONE},
               {"effect", ET::NONE},
               {"", ET::NONE}};
  for (const auto& c : cases) EXPECT_EQ(TickEvent::GetTypeFromString(c.text), c.type) << c.text;
  auto events = Read(0, R"({"uid":"a","type":"wiggle"})");
  // An unknown type is not dropped by the reader: it still returns one event, of type NONE.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Type, ET::NONE);
}

TEST_F(TickEventRead, PayloadFieldsOfTheSimpleKinds) {
  auto attack =
      Read(0, R"({"uid":"a","type":"attack","target":"b","attackSpeed":1.25,"projectileSpeed":0.5,"isRanged":true})");
  const AttackEventInfo* a = attack[0]->AttackEvent();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->TargetID, "b");
  EXPECT_FLOAT_EQ(a->AttackSpeed, 1.25f);
  EXPECT_FLOAT_EQ(a->ProjectileSpeed, 0.5f);
  EXPECT_TRUE(a->IsRanged);
  // A payload accessor returns null when the event holds another kind, so callers can test for a
  // kind through it.
  EXPECT_EQ(attack[0]->HitEvent(), nullptr);
  auto boost = Read(0, R"({"uid":"a","type":"boost","damage":4,"health":300,"armor":7})");
  EXPECT_EQ(boost[0]->BoostEvent()->Damage, 4);
  EXPECT_EQ(boost[0]->BoostEvent()->Health, 300);
  EXPECT_EQ(boost[0]->BoostEvent()->Armor, 7);
  auto heal = Read(0, R"({"uid":"a","type":"heal","health":50,"heal":20})");
  EXPECT_EQ(heal[0]->HealEvent()->Health, 50);
  EXPECT_EQ(heal[0]->HealEvent()->Heal, 20);
  auto mana = Read(0, R"({"uid":"a","type":"mana","amount":35})");
  EXPECT_EQ(mana[0]->ManaEvent()->Amount, 35);
  auto stun = Read(0, R"({"uid":"a","type":"stun","amount":35})");
  // The "amount" key is read for mana but ignored for a stun, which has no payload of its own.
  EXPECT_EQ(stun[0]->Data.index(), 0u);
  EXPECT_FLOAT_EQ(TickEvent{.TickTime = 1500}.TickTimeInSeconds(), 1.5f);
}

}  // namespace
}  // namespace Skarnvald
