/*
 * Drives one bonus card from deal to pick through chained tweens, with all turning going through a
 * rotation kept on the card itself. Setup binds an option and its button and fills the faces,
 * IntroAnimation and FlipCard deal and turn the card, and SetPlayerChosen ends its life with the
 * picker's mark. A pick from a random card takes a detour: the card shakes, DataSwitchProcess
 * fills it again with the revealed option, and only then does it grey out. Callbacks that run
 * later hold the card weakly and check it again, because the dialog may be gone before a tween
 * ends.
 */
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"

#include "app/configs/captain_picture_config.h"
#include "app/configs/unit_picture_config.h"
#include "app/pages/gui_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/helpers/label_setup.h"
#include "game/helpers/localize_helper.h"
#include "online/army_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {
using OptionType = IntermissionData::OptionType;
using engine::Ease;
using engine::Tweens;

// Template slots are weak references, so the helpers here that fetch the pointer first skip a slot
// whose object is gone.
void Show(const engine::Weak<engine::Node>& node, bool on) {
  if (engine::Node* n = node.Get()) n->SetActive(on);
}
void SetText(const engine::Weak<engine::Label>& label, const std::string& text) {
  ExtensionMethods::Setup(label.Get(), text);
}
void SetSprite(const engine::Weak<engine::Image>& image, const std::string& sprite) {
  if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}
void Tint(const engine::Weak<engine::Image>& image, engine::Color c) {
  if (engine::Image* i = image.Get()) i->SetColor(c);
}
}  // namespace

// euler_ is the value the axis tweens read back, so every turn has to pass through here. A
// rotation set straight on the node would be overwritten by the next tween step.
void BattleUI_IntermissionCardObject::SetEulerAngles(engine::Vector3 degrees) {
  euler_ = degrees;
  node()->SetLocalEulerAngles(degrees);
}

// Tweens a progress value from 0 to 1 and maps it onto the angle, which leaves the start angle
// open until the turn begins. Going from 90 to -35, a progress of 0.5 gives 90 + (-125 * 0.5) =
// 27.5 degrees. Any axis other than 0 or 1 means z.
engine::TweenId BattleUI_IntermissionCardObject::RotateAxis(int axis, float to, float time, Ease ease, float delay,
                                                            std::function<void()> done) {
  engine::Weak<BattleUI_IntermissionCardObject> self(this);
  auto tween = Tweens::Value(this, 0, 1, time).SetEase(ease).SetDelay(delay);
  // The start angle is read when the turn begins, after its delay.
  auto from = std::make_shared<float>(0.0f);
  tween.OnStart([self, axis, from] {
    if (auto* c = self.Get()) *from = axis == 0 ? c->euler_.x : axis == 1 ? c->euler_.y : c->euler_.z;
  });
  tween.OnUpdate([self, axis, from, to](float t) {
    auto* c = self.Get();
    if (!c) return;
    // The current angles are read afresh on each step and one component is replaced, so turns on
    // different axes can run together without undoing each other.
    engine::Vector3 e = c->euler_;
    const float v = *from + (to - *from) * t;
    (axis == 0 ? e.x : axis == 1 ? e.y : e.z) = v;
    c->SetEulerAngles(e);
  });
  if (done) tween.OnComplete(std::move(done));
  return tween.id();
}

// Scales all three axes alike. The tween belongs to the node, not to this component.
void BattleUI_IntermissionCardObject::ScaleTo(float to, float time, Ease ease, float delay,
                                              std::function<void()> done) {
  auto tween = Tweens::Scale(node(), {to, to, to}, time).SetEase(ease).SetDelay(delay);
  if (done) tween.OnComplete(std::move(done));
}

// Puts the card back to face down and unmarked before it is filled. The unit slots are hidden
// first because only the unit case shows them again.
void BattleUI_IntermissionCardObject::Setup(const IntermissionData::Option& data, Intermission_Modal* controller) {
  Show(pickedImage, false);
  Show(UnitHolder, false);
  optionID = data.ID;
  option = data.Type;
  Show(cardBack, true);
  Show(cardFront, false);
  // Replaces whatever size the template set. The later animations return to this value, so it has
  // to be chosen before they run.
  scaleSize = GUIManager::ContentFormatIsLandscape() ? SCALE_LANDSCAPE : SCALE_PORTRAIT;
  DataSwitchProcess(data);
  if (ButtonClickBehaviour* button = buttonClickBehaviour.Get()) {
    engine::Weak<Intermission_Modal> modal(controller);
    // The id is copied into the handler, so a press claims the option bound here. The dialog is
    // held weakly, and a press after it is gone does nothing.
    button->OnButtonClick = [modal, id = optionID] {
      if (Intermission_Modal* m = modal.Get()) m->ClaimCard(id);
    };
  }
}

// Picks sprites and texts by type and writes them in one go at the end, then makes the card
// visible. It is also run in the middle of a reveal, so it leaves the faces' visibility, optionID
// and option alone: a revealed random card still has RANDOM as its option.
void BattleUI_IntermissionCardObject::DataSwitchProcess(const IntermissionData::Option& data) {
  using B = TranslatedTerm::Battle;
  std::string back, front, title, fluff, reward;
  switch (data.Type) {
    // Returns before the shared writes below, so a hidden card keeps its former art and texts.
    case OptionType::NONE: node()->SetActive(false); return;
    case OptionType::RANDOM:
      back = backRandomImage, front = randomImage;
      title = B::BonusRoundRandomHeader(), fluff = B::BonusRoundRandomFluff(), reward = B::BonusRoundRandomText();
      break;
    case OptionType::GOLD:
      back = backGemImage, front = gemImage;
      title = B::BonusRoundGemHeader(), fluff = B::BonusRoundGemFluff();
      // The amount stands before the text here, as in 7 and then the gem text, while health and
      // army size put it after.
      reward = std::to_string(data.Gold) + " " + B::BonusRoundGemText();
      break;
    case OptionType::HEALTH:
      back = backHealthImage, front = healthImage;
      title = B::BonusRoundHealthHeader(), fluff = B::BonusRoundHealthFluff();
      reward = B::BonusRoundHealthText() + " " + std::to_string(data.Health);
      break;
    case OptionType::ARMY_SIZE_UPGRADE:
      back = backArmySizeImage, front = armySizeImage;
      title = B::BonusRoundArmyHeader(), fluff = B::BonusRoundArmyFluff();
      reward = B::BonusRoundArmyText() + " " + std::to_string(data.ArmySizeUpgrade);
      break;
    case OptionType::UNIT: {
      back = backUnitImage, front = unitImage;
      title = B::BonusRoundUnitHeader(), fluff = B::BonusRoundUnitFluff();
      reward = B::BonusRoundUnitText() + " ";
      ArmyManager* army = ArmyManager::Instance();
      // An absent list counts as empty: the reward is then the bare unit text and neither slot is
      // written.
      for (int typeID : data.Units.value_or(std::vector<int>{})) {
        const std::string name = LocalizeHelper::GetUnitNameFromID(typeID).value_or("");
        reward += name + " ";
        std::string icon;
        // Looked up on first need and kept, so a config assigned beforehand is used as it is.
        if (!unitPictures) unitPictures = ManagerWiring::UnitPictures();
        if (army && unitPictures)
          if (auto unit = army->GetUnitFromTypeID(typeID)) icon = unitPictures->GetUnitIcon(unit->Type);
        // The first unit takes the right slot and each later one overwrites the left. With units
        // 2, 9 and 14 the right slot shows 2 and the left ends with 14, while the reward text
        // names all three.
        if (!rightUnitSat) {
          SetText(rightName, name);
          SetSprite(rightImage, icon);
          rightUnitSat = true;
        } else {
          SetText(leftName, name);
          SetSprite(leftImage, icon);
        }
      }
      Show(UnitHolder, true);
      break;
    }
    default: return;  // a type this client does not know: the card stays as it is
  }
  SetSprite(backCardImage, back);
  SetSprite(cardFrontArt, front);
  SetText(cardNameLabel, title);
  SetText(cardFluffLabel, fluff);
  SetText(cardRewardLabel, reward);
  node()->SetActive(true);
}

// Straightens z and x and grows the card at the same time. The turns start from the angles in
// euler_ and the growth from the node's present scale, so a tilted, small start must be set before
// this.
void BattleUI_IntermissionCardObject::IntroAnimation(float delay) {
  RotateAxis(2, 0, 0.5f, Ease::OutCubic, delay);
  RotateAxis(0, 0, 0.5f, Ease::OutCubic, delay);
  ScaleTo(scaleSize, 0.5f, Ease::OutBack, delay);
}

void BattleUI_IntermissionCardObject::FlipCard(float delay) {
  engine::Weak<BattleUI_IntermissionCardObject> self(this);
  RotateAxis(1, 90, 0.25f, Ease::InSine, delay, [self] {
    auto* c = self.Get();
    if (!c) return;
    // At 90 degrees the card is edge-on, so the faces can be swapped without the change being
    // seen.
    Show(c->cardBack, false);
    Show(c->cardFront, true);
    c->RotateAxis(1, -35, 0.25f, Ease::OutCubic, 0, [self] {
      if (auto* c2 = self.Get())
        c2->RotateAxis(1, 35, 0.5f, Ease::InSine, 0, [self] {
          if (auto* c3 = self.Get()) c3->RotateAxis(1, 0, 0.5f, Ease::OutSine);
        });
    });
  });
}

// Fills in the picker while its group is transparent; GreyOutAnimation fades the group in later.
// The option in data matters only when hasRandom is set.
void BattleUI_IntermissionCardObject::SetPlayerChosen(const BattlePlayer& info, const IntermissionData::Option& data,
                                                      bool hasRandom) {
  if (engine::CanvasGroup* group = alphaGroupPlayerSelect.Get()) group->SetAlpha(0);
  SetText(captainNameLabel, info.Stats.Name);
  if (const CaptainPictureConfig* pictures = ManagerWiring::CaptainPictures())
    SetSprite(captainPic,
              pictures->GetCaptainIcon(info.Stats.Captain ? info.Stats.Captain->Type : Captain::CaptainType::NONE));
  if (!hasRandom) {
    GreyOutAnimation();
    return;
  }
  ShakeRandom(data);
}

// Two sequences run side by side. The swings take 0.55 seconds, while the burst waits 0.5 and
// grows for 0.5, so the new face appears one second in, when the burst is at its largest.
void BattleUI_IntermissionCardObject::ShakeRandom(const IntermissionData::Option& data) {
  engine::Weak<BattleUI_IntermissionCardObject> self(this);
  // Five swings one after the other, then the card settles at scale 1.
  struct Swing {
    float to, time;
  };
  static constexpr Swing kSwings[] = {{5, 0.15f}, {-5, 0.15f}, {5, 0.1f}, {-5, 0.1f}, {0, 0.05f}};
  auto swing = std::make_shared<std::function<void(int)>>();
  // The step holds itself weakly: the pending tween keeps the chain alive, not the chain itself.
  std::weak_ptr<std::function<void(int)>> weakSwing = swing;
  *swing = [self, weakSwing](int i) {
    auto* c = self.Get();
    if (!c) return;
    // Index 5 is one past the last swing and must be caught before kSwings is read.
    if (i == 5) {
      c->ScaleTo(1, 0.5f, Ease::OutBack);
      return;
    }
    if (auto next = weakSwing.lock())
      c->RotateAxis(2, kSwings[i].to, kSwings[i].time, Ease::OutQuart, 0, [next, i] { (*next)(i + 1); });
  };
  (*swing)(0);
  // Meanwhile the burst grows over the card and the revealed option appears under it.
  engine::Image* burst = explosionFront.Get();
  // Without a burst image the card only shakes: the reveal and the greying both hang on the
  // burst's tween.
  if (!burst) return;
  // The option is captured by value because the caller's object need not live until the tween
  // completes.
  Tweens::Scale(burst->node(), {2, 2, 2}, 0.5f).SetEase(Ease::OutQuart).SetDelay(0.5f).OnComplete([self, data] {
    auto* c = self.Get();
    if (!c) return;
    c->ScaleTo(c->scaleSize, 0.3f, Ease::OutBack);
    c->DataSwitchProcess(data);
    engine::Image* b = c->explosionFront.Get();
    if (!b) return;
    Tweens::Scale(b->node(), {0, 0, 0}, 0.2f).SetEase(Ease::OutQuart).OnComplete([self] {
      if (auto* c2 = self.Get())
        Tweens::DelayedCall(c2, 0.2f, [self] {
          if (auto* c3 = self.Get()) c3->GreyOutAnimation();
        });
    });
  });
}

// Final look of a picked card: a colour fade, a short swell and the picker's mark, all
// overlapping.
void BattleUI_IntermissionCardObject::GreyOutAnimation() {
  engine::Weak<BattleUI_IntermissionCardObject> self(this);
  engine::Image* frame = cardFrameFront.Get();
  // A frame with red at 0 has already been faded; running again would jump it back to full red
  // first.
  if (frame && frame->color().r != 0) {
    Tweens::Value(this, 1, 0, 0.3f).OnUpdate([self](float v) {
      auto* c = self.Get();
      if (!c) return;
      // Only red moves, from 1 to 0; the other channels come from greyColor, whose own red is not
      // used. With the default colour, halfway gives 0.5, 1, 1, 1.
      const engine::Color grey{v, c->greyColor.g, c->greyColor.b, c->greyColor.a};
      Tint(c->cardFrameFront, grey);
      Tint(c->cardFrontArt, grey);
      engine::Node* units = c->UnitHolder.Get();
      if (units && units->activeSelf()) {
        Tint(c->rightImage, grey);
        Tint(c->leftImage, grey);
      }
    });
  }
  // Swells to 1.6 and settles back at the layout's size after 0.45 seconds, in landscape 1 to 1.6
  // to 1.
  ScaleTo(1.6f, 0.3f, Ease::InQuad, 0, [self] {
    if (auto* c = self.Get()) c->ScaleTo(c->scaleSize, 0.15f, Ease::OutSine);
  });
  // The mark appears at 0.2 seconds, while the card is still growing.
  Tweens::DelayedCall(this, 0.2f, [self] {
    auto* c = self.Get();
    if (!c) return;
    Show(c->pickedImage, true);
    if (engine::CanvasGroup* group = c->alphaGroupPlayerSelect.Get())
      Tweens::Alpha(group, 1, 0.3f).SetEase(Ease::OutQuint);
  });
}

// Binds the template's field names to members. Values that arise at run time, such as optionID,
// option and rightUnitSat, are left out.
void BattleUI_IntermissionCardObject::RegisterComponentType() {
  using C = BattleUI_IntermissionCardObject;
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_IntermissionCardObject")
      .Field("buttonClickBehaviour", &C::buttonClickBehaviour)
      .Field("pickedImage", &C::pickedImage)
      .Field("scaleSize", &C::scaleSize)
      .Field("cardNameLabel", &C::cardNameLabel)
      .Field("cardFluffLabel", &C::cardFluffLabel)
      .Field("cardRewardLabel", &C::cardRewardLabel)
      .Field("backCardImage", &C::backCardImage)
      .Field("gemImage", &C::gemImage)
      .Field("healthImage", &C::healthImage)
      .Field("unitImage", &C::unitImage)
      .Field("armySizeImage", &C::armySizeImage)
      .Field("randomImage", &C::randomImage)
      .Field("backGemImage", &C::backGemImage)
      .Field("backHealthImage", &C::backHealthImage)
      .Field("backUnitImage", &C::backUnitImage)
      .Field("backArmySizeImage", &C::backArmySizeImage)
      .Field("backRandomImage", &C::backRandomImage)
      .Field("cardFront", &C::cardFront)
      .Field("cardBack", &C::cardBack)
      .Field("cardFrontArt", &C::cardFrontArt)
      .Field("cardFrameFront", &C::cardFrameFront)
      .Field("UnitHolder", &C::UnitHolder)
      .Field("rightImage", &C::rightImage)
      .Field("leftImage", &C::leftImage)
      .Field("rightName", &C::rightName)
      .Field("leftName", &C::leftName)
      .Field("captainPic", &C::captainPic)
      .Field("captainNameLabel", &C::captainNameLabel)
      .Field("alphaGroupPlayerSelect", &C::alphaGroupPlayerSelect)
      .Field("greyColor", &C::greyColor)
      .Field("explosionFront", &C::explosionFront);
}

}  // namespace Skarnvald
