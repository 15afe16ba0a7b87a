/*
 * Runs the main menu: its buttons open other pages and dialogs, and its set-up shows the captain
 * and the player's name. OnBeforeShow does the whole set-up, which ends in one of two ways: a
 * status request that leads to rewards and the rank badge, or the tutorial selection for a player
 * who hasn't completed the tutorial. Dialogs are created through the modal manager, which hands
 * them to a callback that sets them up and then shows them. Managers are looked up when needed and
 * not kept, and a missing one makes most actions do nothing.
 */
#include "frontend/main_page.h"

#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_config.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/pages/top_bar_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/rotate.h"
#include "battle/battle_manager.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "battle_ui/tutorial/tutorial_selection_modal.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/url_opener.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/achievements/rewards_modal.h"
#include "frontend/backgrounds/background.h"
#include "frontend/backgrounds/background_manager.h"
#include "frontend/lobby_modal.h"
#include "frontend/model_viewer/page_element_model_viewer.h"
#include "frontend/page_element_play_button.h"
#include "frontend/play_game_modal.h"
#include "game/helpers/page_state.h"
#include "game/settings/config.h"
#include "lobby/lobby_manager.h"
#include "online/data_manager.h"

namespace Skarnvald {

namespace {

// A dialog whose content this build does not ship yet is skipped with a warning instead
// of failing to load.
bool ModalShipped(ModalType type) {
  ModalManager* modals = GUIManager::Modal();
  if (!modals) return false;
  // A missing config counts the same as an empty address: the dialog is treated as not shipped.
  if (modals->modalConfig && !modals->modalConfig->GetModalAddress(type).empty()) return true;
  engine::Log::Warning(std::string("Main_Page: no dialog content for ") + std::string(engine::EnumName(type)) +
                       " in this build; skipped");
  return false;
}

// Shows the effect while the pointer is over the button. Both handlers copy the weak reference, so
// they stay harmless if the effect's node is destroyed first or was never assigned.
void Hover(const engine::Weak<ButtonClickBehaviour>& button, const engine::Weak<engine::Node>& effect) {
  ButtonClickBehaviour* b = button.Get();
  if (!b) return;
  b->OnMouseOverBegin = [effect] {
    if (engine::Node* n = effect.Get()) n->SetActive(true);
  };
  b->OnMouseOverStop = [effect] {
    if (engine::Node* n = effect.Get()) n->SetActive(false);
  };
}

}  // namespace

engine::Routine Main_Page::OnBeforeShow() {
  SetupElements();
  // The elements are filled before this wait, so a frame passes with the content in place before
  // the routine ends.
  co_await engine::NextFrame();
}

engine::Routine Main_Page::OnShow() {
  // Each level may be missing, in which case the page simply shows without starting its music.
  if (BankContainer* banks = AudioManager::SoundBanks())
    if (banks->Music) banks->Music->menu.Play();
  co_return;
}

// Handlers are assigned rather than added to a list, so running this again for a later showing
// replaces them instead of making one press act twice.
void Main_Page::SetupElements() {
  SetupButtons();
  ShowCaptain();
  if (engine::Label* name = playerNameLabel.Get()) name->SetText(DataManager::User().Name);
  if (DataManager::TutorialIsCompleted()) {
    engine::Weak<Main_Page> self(this);
    // The answer may come after the page is gone, so the callback checks the weak reference before
    // touching it.
    APIHelper::GetStatus([self](const APIHelper::GetStatusData& status) {
      if (Main_Page* page = self.Get()) page->CheckForRewards(status);
    });
  } else {
    InitiateTutorialSelectorModal();
  }
}

void Main_Page::SetupButtons() {
  engine::Weak<Main_Page> self(this);
  if (ButtonClickBehaviour* b = buttonCaptains.Get())
    b->OnButtonClick = [] {
      if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::HOW_TO_CAPTAINS, true);
    };
  Hover(buttonCaptains, hoverEffectCaptain);
  if (ButtonClickBehaviour* b = buttonPlusstats.Get())
    b->OnButtonClick = [] {
      if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::ACHIEVEMENTS, true);
    };
  Hover(buttonPlusstats, hoverEffectPlusStats);
  if (PageElement_PlayButton* play = playButton.Get())
    play->OnButtonClick = [self] {
      if (Main_Page* page = self.Get()) page->OpenPlayDialog(false);
    };
  if (ButtonClickBehaviour* b = lobbyButton.Get())
    b->OnButtonClick = [self] {
      Main_Page* page = self.Get();
      if (!page) return;
      LobbyManager* lobbies = BattleManager::LobbyConnection();
      // The choice is made at press time: a player already in a lobby goes straight to the play
      // dialog in party mode, others get the dialog to create or join one.
      if (lobbies && lobbies->CurrentLobby())
        page->OpenPlayDialog(true);
      else
        page->OpenLobbyDialog();
      page->AnimateLobbyButton();
    };
  if (ButtonClickBehaviour* b = buttonShop.Get())
    b->OnButtonClick = [] {
      if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::SHOP, true);
    };
  Hover(buttonShop, hoverEffectShop);
  if (ButtonClickBehaviour* b = buttonInventory.Get())
    b->OnButtonClick = [] {
      if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::INVENTORY_HUB, true);
    };
  Hover(buttonInventory, hoverEffectInventory);
  if (ButtonClickBehaviour* b = buttonHelp.Get())
    b->OnButtonClick = [] {
      if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::HOW_TO, true);
    };
  if (ButtonClickBehaviour* b = discordButton.Get())
    b->OnButtonClick = [self] {
      if (Main_Page* page = self.Get()) page->OpenCommunityInvite();
    };
}

void Main_Page::ShowCaptain() {
  auto* backgrounds = dynamic_cast<BackgroundManager*>(GUIManager::Background());
  // A background manager of another type, or no current background, leaves the captain and the
  // rotation target as they were.
  Background* background = backgrounds ? backgrounds->CurrentBackground() : nullptr;
  if (!background) return;
  background->SetAndShowCaptain(DataManager::SelectedCaptainType());
  PageElement_ModelViewer* viewer = background->modelViewer.Get();
  // The viewer belongs to the background, not to this page, so the rotate widget has to be pointed
  // at its spawn point here, after the background is known.
  if (Rotate* rotate = rotateElement.Get(); rotate && viewer) rotate->modelHolder = viewer->modelSpawnPoint;
}

void Main_Page::OpenCommunityInvite() {
  const std::string link = Config::COMMUNITY_INVITE_URL();
  if (link.empty()) {
    // The static flag lasts for the whole run and is shared by all instances, so repeated presses
    // log the missing link once.
    static bool logged = false;
    if (!logged) engine::Log::Info("Main_Page: this build names no community invite link");
    logged = true;
    return;
  }
  engine::UrlOpener::Open(link);
}

void Main_Page::OpenPlayDialog(bool party) {
  ModalManager* modals = GUIManager::Modal();
  if (!modals) return;
  // The callback may run after this method has returned, so party is captured by value. The cast
  // also covers a null modal, and Setup comes before Show so the dialog never appears unfilled.
  modals->Instantiate(ModalType::PLAY_GAME, [party](Modal* modal) {
    auto* play = dynamic_cast<PlayGame_Modal*>(modal);
    if (!play) return;
    play->Setup(party);
    play->Show();
  });
}

void Main_Page::OpenLobbyDialog() {
  ModalManager* modals = GUIManager::Modal();
  if (!modals) return;
  // The lobby dialog needs its Setup before it shows, since that labels the buttons, attaches
  // their actions and selects the main view.
  modals->Instantiate(ModalType::LOBBY, [](Modal* modal) {
    auto* lobby = dynamic_cast<Lobby_Modal*>(modal);
    if (!lobby) return;
    lobby->Setup();
    lobby->Show();
  });
}

void Main_Page::AnimateLobbyButton() {
  engine::Image* graphics = lobbyButtonGraphics.Get();
  if (!graphics) return;
  engine::Node* node = graphics->node();
  engine::Weak<engine::Node> target(node);
  const float s = LOBBY_PRESS_SCALE;
  // The graphics scale to the press size in 0.1 seconds and back to 1 in 0.05. The return starts
  // only on completion, so the two tweens don't compete for the same scale, and the weak target
  // covers a node destroyed in between.
  engine::Tweens::Scale(node, {s, s, s}, 0.1f).SetEase(engine::Ease::OutCirc).OnComplete([target] {
    if (engine::Node* n = target.Get()) engine::Tweens::Scale(n, {1, 1, 1}, 0.05f);
  });
}

void Main_Page::CheckForRewards(const APIHelper::GetStatusData& status) {
  // The content test comes first, so the warning about an unshipped dialog is logged only when
  // there was something to show.
  if (status.HasContentToShow() && ModalShipped(ModalType::REWARDS)) {
    if (TopBarManager* bar = GUIManager::TopBar()) bar->ToggleShow(false);
    // The top bar is hidden before the dialog opens, and the callback passed here brings it back.
    Rewards_Modal::Open(status, [] {
      if (TopBarManager* bar = GUIManager::TopBar()) bar->ToggleShow(true);
    });
  }
  // The server's rank, shown before the dialog has stored it.
  if (PageElement_RankIndicator* badge = rankIndicator.Get())
    badge->Setup(status.rank ? *status.rank : DataManager::UserRank(), false);
}

void Main_Page::InitiateTutorialSelectorModal() {
  // Checked before the top bar is hidden, so a build without this dialog keeps its bar. A true
  // result also means a modal manager exists, which is why the call below uses it without a test.
  if (!ModalShipped(ModalType::TUTORIAL_SELECTOR)) return;
  if (TopBarManager* bar = GUIManager::TopBar()) bar->ToggleShow(false);
  GUIManager::Modal()->Instantiate(ModalType::TUTORIAL_SELECTOR, [](Modal* modal) {
    if (!modal) return;
    // A modal of another type is still shown, only without the selection's own set-up.
    if (auto* selection = dynamic_cast<TutorialSelection_Modal*>(modal)) selection->Setup();
    modal->Show();
    // Hiding is blocked only after the dialog has been shown; a null modal returns earlier and
    // leaves the manager unblocked.
    if (ModalManager* modals = GUIManager::Modal()) modals->BlockHide(true);
  });
}

// The list is read only: the caller keeps its ids and must reset them itself if it uses them to
// tell whether a tween runs.
void Main_Page::CancelTweens(const std::vector<engine::TweenId>& ids) {
  for (engine::TweenId id : ids) engine::Tweens::Cancel(id);
}

void Main_Page::RegisterComponentType() {
  GamePage::RegisterPageType<Main_Page>("Main_Page");
  // The strings are the names the fields are registered under, separate from the member names, so
  // both must be kept in step with whatever refers to them.
  engine::ComponentRegistry::Instance()
      .Extend<Main_Page>("Main_Page", "Main_Page")
      .Field("buttonCaptains", &Main_Page::buttonCaptains)
      .Field("buttonPlusstats", &Main_Page::buttonPlusstats)
      .Field("lobbyButton", &Main_Page::lobbyButton)
      .Field("buttonShop", &Main_Page::buttonShop)
      .Field("discordButton", &Main_Page::discordButton)
      .Field("buttonInventory", &Main_Page::buttonInventory)
      .Field("buttonHelp", &Main_Page::buttonHelp)
      .Field("playButton", &Main_Page::playButton)
      .Field("lobbyButtonGraphics", &Main_Page::lobbyButtonGraphics)
      .Field("hoverEffectCaptain", &Main_Page::hoverEffectCaptain)
      .Field("hoverEffectPlusStats", &Main_Page::hoverEffectPlusStats)
      .Field("hoverEffectShop", &Main_Page::hoverEffectShop)
      .Field("hoverEffectInventory", &Main_Page::hoverEffectInventory)
      .Field("tutorialHolder", &Main_Page::tutorialHolder)
      .Field("bastivarHolder", &Main_Page::bastivarHolder)
      .Field("speechBubble", &Main_Page::speechBubble)
      .Field("playerNameLabel", &Main_Page::playerNameLabel)
      .Field("rankIndicator", &Main_Page::rankIndicator)
      .Field("rotateElement", &Main_Page::rotateElement);
}

}  // namespace Skarnvald
