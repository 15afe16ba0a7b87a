/*
 * Gives dialog tests a running UI manager and a lobby manager they can feed by hand. SetUp builds
 * both, OpenModal takes a dialog through creation, set-up and fade-in, and Party and Seats make
 * the lobbies that go in and count the rows that come out.
 */
#pragma once
// The game's UI manager content with the front end's types, and the battle manager with
// its lobby manager (no lobby server), for the tests of the front end's dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/startup/app_components.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/image.h"
#include "frontend/frontend_page_types.h"
#include "frontend/play_game_modal.h"
#include "lobby/lobby.h"
#include "lobby/lobby_manager.h"

namespace Skarnvald::testing_env {

class FrontEndDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();
    engine::ContentStore& store = engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store.OpenDefault(&error)) << error;
    engine::InstanceHandle gui = store.InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    engine::Node* node = engine::Node::Create("Battle Manager");
    auto* battle = node->AddComponent<BattleManager>();
    lobbies = node->AddComponent<LobbyManager>();
    battle->SetLobbyManager(lobbies);
  }
  // Opens the dialog of `type`, sets it up and steps until it has faded in.
  template <typename T>
  T* OpenModal(ModalType type, const std::function<void(T&)>& setup) {
    T* opened = nullptr;
    GUIManager::Modal()->Instantiate(type, [&](Modal* modal) {
      // A dialog of another type leaves opened null: neither the set-up nor Show runs, the wait
      // below ends at its limit and the caller gets null, so tests check the result first.
      opened = dynamic_cast<T*>(modal);
      if (!opened) return;
      // The set-up comes before Show, so the dialog already has its selection and seats when it
      // starts to fade in.
      setup(*opened);
      opened->Show();
    });
    harness.StepUntil([&] { return opened && !GUIManager::Modal()->IsAnimating(); }, 60);
    return opened;
  }
  PlayGame_Modal* Open(bool party) {
    return OpenModal<PlayGame_Modal>(ModalType::PLAY_GAME, [party](PlayGame_Modal& m) { m.Setup(party); });
  }
  // Party(2) is lobby PARTY7 in casual mode with the users u-0 and u-1.
  static Lobby Party(int members, const std::string& mode = "casual") {
    Lobby lobby;
    lobby.Id = "PARTY7";
    lobby.mode = mode;
    for (int i = 0; i < members; ++i) {
      LobbyUser user;
      user.Id = "u-" + std::to_string(i);
      lobby.Users.push_back(user);
    }
    return lobby;
  }
  // Seats under the holder that stay this frame: (filled, empty).
  static std::pair<int, int> Seats(PlayGame_Modal& play) {
    int filled = 0, empty = 0;
    engine::Node* holder = play.lobbyUsersHolder.Get();
    for (int i = 0; i < holder->childCount(); ++i) {
      // The tint of its image tells what a row is: red above 0.9 counts as filled, anything else
      // as empty.
      engine::Node* row = holder->GetChild(i);
      // Rows removed by a rebuild stay under the holder for a while, and counting them would mix
      // the old party with the new.
      if (row->IsDestroying()) continue;
      (row->GetComponent<engine::Image>()->color().r > 0.9f ? filled : empty) += 1;
    }
    return {filled, empty};
  }
  static bool Shown(const engine::Weak<ButtonClickBehaviour>& b) { return b.Get()->node()->activeSelf(); }

  // gtest builds a new fixture for each test, so every test starts with its own world and lobby
  // manager.
  engine::HeadlessHarness harness;
  LobbyManager* lobbies = nullptr;
};

}  // namespace Skarnvald::testing_env
