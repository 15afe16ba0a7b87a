/*
 * Checks the sprite and colour a lobby seat gives its image for a known captain, an unknown one
 * and no member at all. The fixture fills the catalogue's captain pictures with test names, so the
 * expected sprites do not depend on real content.
 */
#include "app/widgets/lobby_user_component.h"

#include <gtest/gtest.h>

#include "app/configs/captain_picture_config.h"
#include "app/startup/asset_manager.h"
#include "app/startup/manager_wiring.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "lobby/lobby_user.h"

namespace Skarnvald {
namespace {

class LobbyUserComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetManager* assets = engine::Node::Create("Asset Manager")->AddComponent<AssetManager>();
    // Has to run before CaptainPictures is asked for, as the pictures come from the services
    // provided here.
    ManagerWiring::ProvideServices(*assets);
    pictures = ManagerWiring::CaptainPictures();
    ASSERT_NE(pictures, nullptr);
    pictures->emptyIconFrame = "ui/captain_empty";
    pictures->elowick = "ui/captain_elowick";
    engine::Node* seat = engine::Node::Create("Seat");
    image = engine::Node::Create("Captain", seat)->AddComponent<engine::Image>();
    component = seat->AddComponent<LobbyUserComponent>();
    component->imageCaptain = image;
  }
  // Clears the nodes made in SetUp, so the next test starts with an empty world.
  void TearDown() override { harness.world().Reset(); }

  engine::HeadlessHarness harness;
  CaptainPictureConfig* pictures = nullptr;
  engine::Image* image = nullptr;
  LobbyUserComponent* component = nullptr;
};

TEST_F(LobbyUserComponentTest, SeatsShowTheMembersCaptainBrightAndEmptySeatsDimmed) {
  struct Case {
    const char* name;
    bool member;
    const char* captain;
    const char* sprite;
    float grey;
  };
  // Brightness follows the presence of a member, not the captain: an unknown captain gets the
  // empty frame but stays at full brightness.
  const Case cases[] = {
      {"a member", true, "elowick", "ui/captain_elowick", 1.0f},
      {"an empty seat", false, "", "ui/captain_empty", 108.0f / 255.0f},
      {"a member with an unknown captain", true, "no_such_captain", "ui/captain_empty", 1.0f},
  };
  // All cases reuse one image, so each Setup must overwrite what the last one left. The third has
  // to bring the grey back from about 0.42 to 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LobbyUser user;
    user.captainType = c.captain;
    component->Setup(c.member ? &user : nullptr);
    EXPECT_EQ(image->sprite(), c.sprite);
    EXPECT_FLOAT_EQ(image->color().r, c.grey);
    EXPECT_FLOAT_EQ(image->color().g, c.grey);
    EXPECT_FLOAT_EQ(image->color().b, c.grey);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
  }
}

TEST_F(LobbyUserComponentTest, ASeatWithoutItsImageIsLeftAlone) {
  // Only the component's reference is dropped. The fixture still holds the image, so the test can
  // see that nothing was written to it.
  component->imageCaptain = nullptr;
  LobbyUser user;
  user.captainType = "elowick";
  component->Setup(&user);
  EXPECT_EQ(image->sprite(), "");
}

}  // namespace
}  // namespace Skarnvald
