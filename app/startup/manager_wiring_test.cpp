/*
 * Drives the wiring component and its static service set-up in a headless world, with real
 * quality, audio and battle managers around it. The battle tests raise the engine's events by hand
 * and read the effect on the quality manager or the audio sources. Subscribing takes a frame, so a
 * battle manager is made through a helper that steps the world before its engine is used. The
 * content tests call ProvideServices directly on a fresh asset manager and then look at what it
 * holds.
 */
#include "app/startup/manager_wiring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/configs/captain_picture_config.h"
#include "app/configs/unit_picture_config.h"
#include "app/media/audio_manager.h"
#include "app/startup/asset_manager.h"
#include "app/testdata/quality_fixture.h"
#include "app/widgets/hover_box_manager.h"
#include "battle/battle_config.h"
#include "battle/battle_engine.h"
#include "battle/battle_info.h"
#include "battle/battle_manager.h"
#include "client/composition_root.h"
#include "engine/content/content_store.h"
#include "engine/core/links.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/i_content_format.h"

namespace Skarnvald {
namespace {

// Adds an audio manager and the wiring to the quality world. The two pointers are plain observers
// of components owned by the world, so they dangle once TearDown resets it.
class ManagerWiringTest : public testing::QualityFixture {
 protected:
  // The base set-up comes first, because it points the preferences at a fresh directory before the
  // quality manager is made and initialised. The wiring comes last, so the managers it acts on
  // already exist.
  void SetUp() override {
    QualityFixture::SetUp();
    QualityConfig config;
    Make(config);
    audioManager = AudioManager::CreateDefault(2);
    wiring = engine::Node::Create("Game Manager")->AddComponent<ManagerWiring>();
  }
  void TearDown() override {
    // The world goes before the base class deletes the preferences directory and resets the device
    // state, so components are torn down while both are still there.
    h.world().Reset();
    QualityFixture::TearDown();
  }
  // The frame step gives the wiring an Update in which it can find the new engine. Events raised
  // without that step would have no subscriber yet.
  BattleEngine* MakeBattleManager() {
    engine::Node::Create("Battle Manager")->AddComponent<BattleManager>();
    h.StepFrame();
    return BattleManager::Engine();
  }
  // Gives -1 when no tier is stored, which tells a missing value from a real tier.
  int StoredTier() { return engine::Prefs::Default().GetInt(QualityManager::PREFS_KEY, -1); }

  AudioManager* audioManager = nullptr;
  ManagerWiring* wiring = nullptr;
};

// Both pairs of events are walked through: scene ready to scene close, then local begin to local
// end. Each end must switch the adaptation off and also leave the current tier in the preferences.
TEST_F(ManagerWiringTest, AdaptationRunsFromSceneReadyOrLocalBeginUntilCloseOrLocalEnd) {
  // The battle manager comes later in the start-up than the wiring.
  EXPECT_EQ(wiring->AttachedEngine(), nullptr);
  BattleEngine* battle = MakeBattleManager();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(wiring->AttachedEngine(), battle);

  BattleInfo info;
  battle->OnEnterAndBattleSceneInitComplete.Invoke(info);
  EXPECT_TRUE(q->dynamicQualityManagementActive);
  battle->OnCloseScene_Start.Invoke();
  EXPECT_FALSE(q->dynamicQualityManagementActive);
  EXPECT_EQ(StoredTier(), static_cast<int>(q->CurrentQualityTier));

  // Puts the marker back, so the second check of the stored tier cannot pass on the value left by
  // the scene close above.
  engine::Prefs::Default().SetInt(QualityManager::PREFS_KEY, -1);
  battle->OnLocalBattleBegin.Invoke();
  EXPECT_TRUE(q->dynamicQualityManagementActive);
  battle->OnLocalBattleEnd.Invoke();
  EXPECT_FALSE(q->dynamicQualityManagementActive);
  EXPECT_EQ(StoredTier(), static_cast<int>(q->CurrentQualityTier));
}

TEST_F(ManagerWiringTest, IdleAudioSourcesDropTheirClipsWhenAMatchStartsAndWhenTheSceneCloses) {
  BattleEngine* battle = MakeBattleManager();
  auto clip = std::make_shared<engine::AudioClip>("hit", 0.5f);
  // Gives each sound source a clip without playing it, which leaves it idle, while the music
  // source is started. The contrast shows that playing decides whether a clip is kept.
  auto load = [&] {
    for (auto* s : audioManager->soundSources) s->SetClip(clip);
    audioManager->musicSource->SetClip(clip);
    audioManager->musicSource->Play();
  };
  load();
  battle->OnStart.Invoke();
  for (auto* s : audioManager->soundSources) EXPECT_EQ(s->clip(), nullptr);
  EXPECT_EQ(audioManager->musicSource->clip(), clip);  // still playing: kept

  // The match start has emptied the idle sources, so they are filled again to make the second
  // event's effect visible.
  load();
  battle->OnCloseScene_Start.Invoke();
  for (auto* s : audioManager->soundSources) EXPECT_EQ(s->clip(), nullptr);
}

TEST_F(ManagerWiringTest, DisabledWiringHearsNothingAndAReplacedEngineIsFollowed) {
  BattleEngine* battle = MakeBattleManager();
  // Deactivating the node disables the component, which must drop its subscriptions and not merely
  // ignore the events; the subscriber check below tells the two apart.
  wiring->node()->SetActive(false);
  battle->OnLocalBattleBegin.Invoke();
  EXPECT_FALSE(q->dynamicQualityManagementActive);
  EXPECT_FALSE(battle->OnLocalBattleBegin.HasSubscribers());

  wiring->node()->SetActive(true);
  battle->OnLocalBattleBegin.Invoke();
  EXPECT_TRUE(q->dynamicQualityManagementActive);
  // Switches the adaptation off again before the engine is replaced. Left on, it would make the
  // last expectation pass even if the new engine had no subscriber.
  battle->OnLocalBattleEnd.Invoke();

  // A new battle manager (a new run of the world's start-up) gets the subscriptions.
  engine::Destroy(BattleManager::Instance()->node());
  // Lets the destruction of the old battle manager run its course before a new one is made.
  h.StepFrame();
  BattleEngine* next = MakeBattleManager();
  ASSERT_NE(next, nullptr);
  h.StepFrame();
  EXPECT_EQ(wiring->AttachedEngine(), next);
  next->OnLocalBattleBegin.Invoke();
  EXPECT_TRUE(q->dynamicQualityManagementActive);
}

TEST_F(ManagerWiringTest, TheCompositionRootLinksTheRunsLayoutAndTheStoreGetsAFetcher) {
  std::string error;
  // An assertion rather than an expectation, since the links checked below exist only if the
  // connection succeeded.
  ASSERT_TRUE(CompositionRoot::Connect(h.world(), &error)) << error;
  ASSERT_NE(engine::Links::Get<IContentFormat>(), nullptr);
  // Without a game manager the run is portrait.
  EXPECT_FALSE(ContentAddressHelper::ContentFormatIsLandscape());
  EXPECT_FALSE(BattleConfig::IsLandscape());
  EXPECT_TRUE(static_cast<bool>(engine::ContentStore::Of(h.world()).httpFetcher()));
}

TEST_F(ManagerWiringTest, AnAssetManagerWithoutServicesGetsThemAndTheCatalogueLivesWithIt) {
  auto* assets = engine::Node::Create("Asset Manager")->AddComponent<AssetManager>();
  ManagerWiring::ProvideServices(*assets);
  EXPECT_NE(assets->realmManager, nullptr);
  EXPECT_NE(assets->videoManager, nullptr);
  ASSERT_NE(assets->armyManager, nullptr);
  // Tests that a start function is set, without running it; the picture test below does run it.
  EXPECT_TRUE(static_cast<bool>(assets->armyInit));
  EXPECT_EQ(ArmyManager::Instance(), assets->armyManager);
  EXPECT_EQ(assets->armyManager->Sources.UnitAddress(Unit::UnitType(9)),
            ContentAddressHelper::GetUnitAddressFromID(Unit::UnitType(9)));
  // A second call keeps what is there.
  ArmyManager* first = assets->armyManager;
  // Repeating the call must not replace the catalogue, or pointers taken after the first call
  // would go stale.
  ManagerWiring::ProvideServices(*assets);
  EXPECT_EQ(assets->armyManager, first);

  // The catalogue sits on the asset manager's node, so destroying that node must also clear the
  // static instance.
  engine::Destroy(assets->node());
  h.StepFrame();
  EXPECT_EQ(ArmyManager::Instance(), nullptr);
}

// The shipped picture configs are read as the catalogue starts, before its REST call:
// every unit type has its three pictures and every captain its icon and trait, each a
// picture in the content; a holder whose content named none takes them.
TEST_F(ManagerWiringTest, TheShippedPicturesAreReadBeforeTheCatalogueAndEveryTypeHasItsOwn) {
  std::string error;
  ASSERT_TRUE(engine::ContentStore::Of(h.world()).OpenDefault(&error)) << error;
  auto* assets = engine::Node::Create("Asset Manager")->AddComponent<AssetManager>();
  ManagerWiring::ProvideServices(*assets);
  assets->StartRoutine(assets->armyInit([] {}));
  // Looks at one picture from each config, a unit icon and a captain trait, so the wait does not
  // end when just one of the two has been read.
  auto loaded = [] {
    const UnitPictureConfig* p = ManagerWiring::UnitPictures();
    return p && !p->GetUnitIcon(Unit::UnitType::VINDICAR).empty() && ManagerWiring::CaptainPictures() &&
           !ManagerWiring::CaptainPictures()->yllebrandTrait.empty();
  };
  // Stops at the first frame where both are loaded and gives up after 600, so a read that never
  // finishes fails the assertion below instead of hanging.
  for (int i = 0; i < 600 && !loaded(); ++i) h.StepFrame();
  ASSERT_TRUE(loaded()) << "the picture configs were never read";
  const UnitPictureConfig& units = *ManagerWiring::UnitPictures();
  const char* root = std::getenv("SKV_SOURCE_DIR");
  const std::filesystem::path sprites = std::filesystem::path(root ? root : ".") / "content" / "sprites";
  std::set<std::string> seen;
  // Walks past the named types on purpose: 0 and values without a type name must give empty
  // strings for the three pictures.
  for (int v = 0; v <= 90; ++v) {
    const auto type = static_cast<Unit::UnitType>(v);
    const bool isType = v != 0 && !Unit::GetTypeName(type).empty();
    SCOPED_TRACE(v);
    for (const std::string& sprite :
         {units.GetUnitIcon(type), units.GetUnitIllustration(type), units.GetAbilityIcon(type)}) {
      EXPECT_EQ(sprite.empty(), !isType) << "a picture exactly for each unit type";
      if (sprite.empty()) continue;
      // Configs name a sprite without folder or extension, so a name "x" must exist as
      // content/sprites/x.png.
      EXPECT_TRUE(std::filesystem::exists(sprites / (sprite + ".png"))) << sprite;
      // The set spans the whole loop, so a name shared by two types, or by two pictures of one
      // type, is caught.
      EXPECT_TRUE(seen.insert(sprite).second) << sprite << " is named twice";
    }
  }
  // 69 named types with three distinct pictures each make 207 names. Adding or removing a unit
  // type means changing this number.
  EXPECT_EQ(seen.size(), 69u * 3);
  const CaptainPictureConfig& captains = *ManagerWiring::CaptainPictures();
  // Captains are 1 to 9; 0 and 10 probe the values just outside, which still need an existing icon
  // and trait.
  for (int v = 0; v <= 10; ++v) {
    SCOPED_TRACE(v);
    const auto type = static_cast<Captain::CaptainType>(v);
    const std::string& icon = captains.GetCaptainIcon(type);
    const std::string& trait = captains.GetCaptainTraitIcon(type);
    ASSERT_FALSE(icon.empty());
    ASSERT_FALSE(trait.empty());
    EXPECT_TRUE(std::filesystem::exists(sprites / (icon + ".png"))) << icon;
    EXPECT_TRUE(std::filesystem::exists(sprites / (trait + ".png"))) << trait;
    if (v < 1 || v > 9) {
      EXPECT_EQ(icon, captains.emptyIconFrame) << "outside the captains: the empty frame";
    }
  }

  // Filling works per holder, not per picture. The holder with nothing takes the shared set, while
  // one picture of its own is enough to leave the other holder untouched, so its KESTRANE icon
  // stays empty.
  UnitPictureConfig empty, own;
  own.SetByFieldName("ventrixIcon", "mine");
  ManagerWiring::FillUnitPictures(empty);
  ManagerWiring::FillUnitPictures(own);
  EXPECT_EQ(empty.GetUnitIllustration(Unit::UnitType::KESTRANE), units.GetUnitIllustration(Unit::UnitType::KESTRANE));
  EXPECT_EQ(own.GetUnitIcon(Unit::UnitType::VENTRIX), "mine") << "a holder's own pictures stay";
  EXPECT_EQ(own.GetUnitIcon(Unit::UnitType::KESTRANE), "");
}

}  // namespace
}  // namespace Skarnvald
