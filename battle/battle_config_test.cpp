/*
 * Checks the layout-dependent bench measures, the choice of local player id and the camera curves.
 * Scoped helpers install the content layout and the battle host, so the static functions see them
 * through the same lookups the game uses. The camera test replaces some curves with round numbers,
 * so its results do not hang on the placeholder framing.
 */
#include "battle/battle_config.h"

#include <gtest/gtest.h>

#include "battle/testdata/fake_battle_host.h"
#include "game/helpers/testdata/fake_content_format.h"
#include "game/model/user.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using testing::ScopedLayout;

TEST(BattleConfig, TheBenchSpansItsWidthInBothLayouts) {
  const struct {
    bool landscape;
    float width, interval, offset;
  } cases[] = {{true, 7.0f, 7.0f / 6, -0.5f}, {false, 5.0f, 5.0f / 6, 0.0f}};
  for (const auto& c : cases) {
    ScopedLayout layout(c.landscape);
    EXPECT_FLOAT_EQ(BattleConfig::BenchWidthWorldUnits(), c.width);
    EXPECT_FLOAT_EQ(BattleConfig::BenchPositionInterval(), c.interval);
    // Guards the relation itself: six intervals must add up to the full width.
    EXPECT_FLOAT_EQ(BattleConfig::BenchPositionInterval() * BattleConfig::BENCH_UNITS_MAX_AMOUNT,
                    BattleConfig::BenchWidthWorldUnits());
    EXPECT_FLOAT_EQ(BattleConfig::BenchPositionOffset(), c.offset);
  }
}

TEST(BattleConfig, LocalPlayerOneIsTheUserOnceSignedIn) {
  User user;
  user.ID = "u-9";
  DataManager::User(user);
  // A stored user is not enough: with no host, and then with a host not signed in, the id stays
  // "1".
  EXPECT_EQ(BattleConfig::LOCAL_PLAYER_ONE_ID(), "1");
  testing::ScopedBattleHost host;
  EXPECT_EQ(BattleConfig::LOCAL_PLAYER_ONE_ID(), "1");
  host.host.signedIn = true;
  EXPECT_EQ(BattleConfig::LOCAL_PLAYER_ONE_ID(), "u-9");
}

TEST(BattleConfig, CameraSettingsFollowTheLayoutsCurvesAndRememberTheAspect) {
  BattleConfig config;
  auto& camera = config.cameraSettings;
  camera.landscapePositionY = BattleConfig::Curve({{1.0f, 10.0f}, {2.0f, 20.0f}});
  camera.landscapeRotationX = BattleConfig::Curve({{2.0f, 50.0f}, {1.0f, 60.0f}});  // keys out of order
  camera.portraitFieldOfView = BattleConfig::Curve({{0.5f, 40.0f}});
  auto wide = camera.GetCameraSettings(true, 1.5f);
  EXPECT_FLOAT_EQ(camera.LatestSampledAspectRatio, 1.5f);
  EXPECT_FLOAT_EQ(wide.Position.x, 2.5f);
  // 1.5 is halfway between the keys, giving 15. The rotation keys were passed in reverse, and 55
  // shows they were paired with the right times after sorting.
  EXPECT_FLOAT_EQ(wide.Position.y, 15.0f);
  EXPECT_FLOAT_EQ(wide.Rotation.x, 55.0f);
  EXPECT_FLOAT_EQ(wide.Rotation.y, 0.0f);
  EXPECT_FLOAT_EQ(camera.GetCameraSettings(true, 9.0f).Position.y, 20.0f);  // held past the last key
  // A curve with a single key is flat, so 0.3 gives the value set at 0.5.
  auto tall = camera.GetCameraSettings(false, 0.3f);
  EXPECT_FLOAT_EQ(tall.FieldOfView, 40.0f);
  EXPECT_FLOAT_EQ(camera.LatestSampledAspectRatio, 0.3f);
  // A curve without keys yields 0.
  EXPECT_FLOAT_EQ(BattleConfig::Curve().Evaluate(1.0f), 0.0f);
}

}  // namespace
}  // namespace Skarnvald
