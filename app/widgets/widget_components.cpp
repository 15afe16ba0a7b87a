/*
 * Registers the shared widgets with the engine's component registry, tying the names used in
 * content templates to C++ types and members. Plain members go through Field; settings kept in a
 * shared config object go through Custom readers, which build the object from JSON and report bad
 * input to the FieldContext. Those readers share ReadObject, which walks the members and lets a
 * callback claim each name. RegisterWidgetComponentTypes is the single entry point and runs the
 * three group functions on the one registry.
 */
#include "app/widgets/widget_components.h"

#include <memory>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/countdown.h"
#include "app/widgets/countup.h"
#include "app/widgets/hover_box.h"
#include "app/widgets/hover_box_manager.h"
#include "app/widgets/loading_spinner.h"
#include "app/widgets/lobby_user_component.h"
#include "app/widgets/magic_scroll.h"
#include "app/widgets/main_button.h"
#include "app/widgets/on_drag_event_component.h"
#include "app/widgets/overlay_effect.h"
#include "app/widgets/page_element_cog.h"
#include "app/widgets/page_element_confirmation_dialog.h"
#include "app/widgets/page_element_progress_bar.h"
#include "app/widgets/page_element_speech_bubble.h"
#include "app/widgets/rotate.h"
#include "app/widgets/scroll_indicator.h"
#include "app/widgets/scroll_rect_extended.h"
#include "app/widgets/simple_rotate.h"
#include "app/widgets/sprite_button.h"
#include "app/widgets/swipeable.h"
#include "app/widgets/text_revealer.h"
#include "app/widgets/touchable.h"
#include "app/widgets/ui_rotate.h"
#include "engine/content/component_registry.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"

namespace Skarnvald {

namespace {

using engine::FieldCodec;
using engine::FieldContext;
using engine::Json;

// An object of named sub-fields; an unknown name fails the template.
template <typename Settings>
void ReadObject(const Json& v, FieldContext& ctx, const char* what, Settings&& read) {
  // The callback's result says just whether the name is known; a bad value under a known name is
  // reported by its codec through ctx. `what` is the noun in both messages, so {"cogColour": 1}
  // read as a cog setting gives: unknown cog setting "cogColour".
  if (!v.IsObject()) return ctx.Fail(std::string("expected an object of ") + what);
  // Stops at the first unknown name. Members before it have already been read into the config by
  // then, and later ones are not looked at.
  for (const auto& [key, value] : v.Members())
    if (!read(key, value)) return ctx.Fail(std::string("unknown ") + what + " \"" + key + "\"");
}

// The button pictures: "default" (the placeholder set) or an object of sprite names over it.
void ReadMainButtonConfig(MainButton& m, const Json& v, FieldContext& ctx) {
  // Starts from a copy of the default set, so an object naming just buttonSpriteRedUp changes that
  // picture and keeps the other defaults. Each button gets its own copy, so its overrides do not
  // reach other buttons.
  auto config = std::make_shared<MainButtonConfig>(MainButtonConfig::Default());
  // "default" is the one string accepted. Another string falls through to ReadObject and fails
  // there for not being an object.
  if (v.IsString() && v.GetString() == "default") {
    m.config = config;
    return;
  }
  using C = MainButtonConfig;
  // Pairs each template key with the member it fills. A sprite added to MainButtonConfig needs a
  // row here too, or templates that name it fail as unknown. The table is static, so it is built
  // once and shared by later calls.
  static const std::pair<const char*, std::string C::*> kSprites[] = {
      {"buttonSpriteRedUp", &C::buttonSpriteRedUp},
      {"buttonSpriteRedDown", &C::buttonSpriteRedDown},
      {"buttonSpriteBlueUp", &C::buttonSpriteBlueUp},
      {"buttonSpriteBlueDown", &C::buttonSpriteBlueDown},
      {"buttonSpriteBlackUp", &C::buttonSpriteBlackUp},
      {"buttonSpriteBlackDown", &C::buttonSpriteBlackDown},
      {"buttonSpriteGoldenUp", &C::buttonSpriteGoldenUp},
      {"buttonSpriteGoldenDown", &C::buttonSpriteGoldenDown},
      {"buttonSpriteBlueGreyUp", &C::buttonSpriteBlueGreyUp},
      {"buttonSpriteBlueGreyDown", &C::buttonSpriteBlueGreyDown},
      {"buttonSpriteSlantedOuterUp", &C::buttonSpriteSlantedOuterUp},
      {"buttonSpriteSlantedOuterDown", &C::buttonSpriteSlantedOuterDown},
      {"buttonSpriteSlantedInnerUp", &C::buttonSpriteSlantedInnerUp},
      {"buttonSpriteSlantedInnerDown", &C::buttonSpriteSlantedInnerDown},
  };
  ReadObject(v, ctx, "button sprite", [&](std::string_view key, const Json& value) {
    for (const auto& [name, member] : kSprites)
      if (key == name) {
        // A shared_ptr has no ->* operator, so the config is dereferenced before the member
        // pointer is applied.
        FieldCodec<std::string>::Read(value, (*config).*member, ctx);
        return true;
      }
    // Reached when no row matched; ReadObject turns this into the failure message.
    return false;
  });
  m.config = config;
}

// The box template of each kind, by path in the manager's layout.
void ReadHoverBoxConfig(HoverBoxManager& m, const Json& v, FieldContext& ctx) {
  // Unlike the button pictures there is no default set to start from: a kind the template leaves
  // out keeps the initial value HoverBoxConfig gives it.
  auto config = std::make_shared<HoverBoxConfig>();
  using C = HoverBoxConfig;
  // Same scheme as the sprite table, with weak node references as the members. The row's name is
  // the key a template must use for that kind of box.
  static const std::pair<const char*, engine::Weak<engine::Node> C::*> kBoxes[] = {
      {"synergy", &C::synergy},
      {"synergyPortrait", &C::synergyPortrait},
      {"captainSelectUnit", &C::captainSelectUnit},
      {"captainSelectTrait", &C::captainSelectTrait},
      {"captainSelectFaction", &C::captainSelectFaction},
      {"captainSelectUnitPortrait", &C::captainSelectUnitPortrait},
      {"captainSelectTraitPortrait", &C::captainSelectTraitPortrait},
      {"captainSelectFactionPortrait", &C::captainSelectFactionPortrait},
      {"postmatchUnitInfo", &C::postmatchUnitInfo},
      {"postmatchUnitInfoPortrait", &C::postmatchUnitInfoPortrait},
  };
  ReadObject(v, ctx, "hover box kind", [&](std::string_view key, const Json& value) {
    for (const auto& [name, member] : kBoxes)
      if (key == name) {
        // The config lives in the manager, so the slot outlives the deferred binding.
        FieldCodec<engine::Weak<engine::Node>>::Read(value, (*config).*member, ctx);
        return true;
      }
    return false;
  });
  // Hands over the very object whose members were given to the codec. Storing a copy instead would
  // leave the deferred bindings filling an object the manager does not read.
  m.config = config;
}

// Reads the two sprite lists of a cog. Both are looked up with the same type index, so entry 1 of
// cogSpriteShadows belongs to entry 1 of cogSprites. Their lengths are not compared here; a
// shorter shadow list is allowed, and a cog without an entry keeps the shadow it had.
void ReadCogConfig(PageElementCog& cog, const Json& v, FieldContext& ctx) {
  auto config = std::make_shared<PageElementCogConfig>();
  // With just two settings the names are compared directly instead of through a table. The final
  // else must return false, or a misspelt setting would pass unnoticed.
  ReadObject(v, ctx, "cog setting", [&](std::string_view key, const Json& value) {
    if (key == "cogSprites")
      FieldCodec<std::vector<std::string>>::Read(value, config->cogSprites, ctx);
    else if (key == "cogSpriteShadows")
      FieldCodec<std::vector<std::string>>::Read(value, config->cogSpriteShadows, ctx);
    else
      return false;
    return true;
  });
  // A new config replaces the cog's earlier one as a whole, so a list missing from the object does
  // not carry over from before.
  cog.config = config;
}

// The quoted names are what content templates refer to. A C++ member can be renamed freely as long
// as its quoted key stays; changing the key means changing the templates that use it.
void RegisterButtons(engine::ComponentRegistry& r) {
  r.Register<ButtonClickBehaviour>("ButtonClickBehaviour")
      .Field("buttonComponent", &ButtonClickBehaviour::buttonComponent);
  // config takes a Custom reader because it is one object assembled from many sprite names, with
  // defaults beneath them. The remaining entries bind one key to one member each.
  r.Register<MainButton>("MainButton")
      .Custom("config", ReadMainButtonConfig)
      .Field("buttonDownScaleHolder", &MainButton::buttonDownScaleHolder)
      .Field("rectTransform", &MainButton::rectTransform)
      .Field("iconHolderRect", &MainButton::iconHolderRect)
      .Field("clickBehaviour", &MainButton::clickBehaviour)
      .Field("buttonLabel", &MainButton::buttonLabel)
      .Field("imageButton", &MainButton::imageButton)
      .Field("spikesObject", &MainButton::spikesObject)
      .Field("highlightObject", &MainButton::highlightObject)
      .Field("iconRect", &MainButton::iconRect)
      .Field("iconImage", &MainButton::iconImage)
      .Field("iconAlignment", &MainButton::iconAlignment)
      .Field("buttonStartColor", &MainButton::buttonStartColor)
      .Field("EnableHighlight", &MainButton::EnableHighlight);
  r.Register<SpriteButton>("SpriteButton")
      .Field("clickBehaviour", &SpriteButton::clickBehaviour)
      .Field("graphicsHolder", &SpriteButton::graphicsHolder)
      .Field("highlightObject", &SpriteButton::highlightObject)
      .Field("iconHolder", &SpriteButton::iconHolder);
}

// Holds more than the timers: the spinner, the text reveal, the rotating pictures and the page
// elements are registered here as well.
void RegisterTimers(engine::ComponentRegistry& r) {
  // Keys repeat the members' spelling, capitals included: hideOnZero but HideSeconds.
  r.Register<Countdown>("Countdown")
      .Field("seconds", &Countdown::seconds)
      .Field("hideOnZero", &Countdown::hideOnZero)
      .Field("onZero", &Countdown::onZero)
      .Field("showText", &Countdown::showText)
      .Field("splitterDays", &Countdown::splitterDays)
      .Field("splitterHours", &Countdown::splitterHours)
      .Field("splitterMinutes", &Countdown::splitterMinutes)
      .Field("splitterSeconds", &Countdown::splitterSeconds)
      .Field("HideSeconds", &Countdown::HideSeconds)
      .Field("LeadingZeros", &Countdown::LeadingZeros)
      .Field("LeadingZeroExceptOnDays", &Countdown::LeadingZeroExceptOnDays)
      .Field("showOnlyDaysNumber", &Countdown::showOnlyDaysNumber)
      .Field("dontShowDays", &Countdown::dontShowDays);
  r.Register<Countup>("Countup")
      .Field("startFromSeconds", &Countup::startFromSeconds)
      .Field("hideOnZero", &Countup::hideOnZero)
      .Field("HideSeconds", &Countup::HideSeconds)
      .Field("LeadingZeros", &Countup::LeadingZeros)
      .Field("ShowSecondsOnZero", &Countup::ShowSecondsOnZero)
      .Field("ShowMinutesOnZero", &Countup::ShowMinutesOnZero)
      .Field("ShowHoursOnZero", &Countup::ShowHoursOnZero)
      .Field("ShowDaysOnZero", &Countup::ShowDaysOnZero);
  r.Register<LoadingSpinner>("LoadingSpinner")
      .Field("overlayLayer", &LoadingSpinner::overlayLayer)
      .Field("overlayCamera", &LoadingSpinner::overlayCamera)
      .Field("canvasGroup", &LoadingSpinner::canvasGroup)
      .Field("spinningBall", &LoadingSpinner::spinningBall)
      .Field("buttonMainMenu", &LoadingSpinner::buttonMainMenu)
      .Field("labelLoading", &LoadingSpinner::labelLoading)
      .Field("spinSpeed", &LoadingSpinner::spinSpeed)
      .Field("rotationAxis", &LoadingSpinner::rotationAxis);
  // Has no fields for a template to set: the label, the delay and the finishing action arrive
  // through Setup at run time.
  r.Register<TextRevealer>("TextRevealer");
  // rotationDirectionModifier and speedModifier are left out on purpose of their role as running
  // state: Update recomputes the first each frame, and the stop-and-go tweens overwrite the
  // second.
  r.Register<UIRotate>("UIRotate")
      .Field("rotationDirection", &UIRotate::rotationDirection)
      .Field("rotationStyle", &UIRotate::rotationStyle)
      .Field("rotationSpeed", &UIRotate::rotationSpeed)
      .Field("stopAndGoTime", &UIRotate::stopAndGoTime)
      .Field("imagesToRotate", &UIRotate::imagesToRotate)
      .Field("rotationAxis", &UIRotate::rotationAxis);
  // Lists just what the cog adds. The images, speed and axis it turns with are UIRotate's fields
  // and are not repeated.
  r.Register<PageElementCog>("PageElementCog")
      .Custom("config", ReadCogConfig)
      .Field("currentIndex", &PageElementCog::currentIndex);
  // Ties the cog to UIRotate by registered name, so this string must match the one used for
  // UIRotate above. It stands after both registrations.
  r.Extend<PageElementCog>("PageElementCog", "UIRotate");
  r.Register<PageElementProgressBar>("PageElementProgressBar")
      .Field("barRect", &PageElementProgressBar::barRect)
      .Field("fillRect", &PageElementProgressBar::fillRect)
      .Field("flashRect", &PageElementProgressBar::flashRect)
      .Field("fillImage", &PageElementProgressBar::fillImage)
      .Field("tick25", &PageElementProgressBar::tick25)
      .Field("tick50", &PageElementProgressBar::tick50)
      .Field("tick75", &PageElementProgressBar::tick75)
      .Field("optionalProgressLabel", &PageElementProgressBar::optionalProgressLabel);
  // The registered name follows the class name with its underscore, unlike PageElementCog and
  // PageElementProgressBar; templates have to spell it the same way.
  r.Register<PageElement_SpeechBubble>("PageElement_SpeechBubble")
      .Field("labelHeader", &PageElement_SpeechBubble::labelHeader)
      .Field("labelDescription", &PageElement_SpeechBubble::labelDescription)
      .Field("canvasGroup", &PageElement_SpeechBubble::canvasGroup);
  r.Register<PageElement_ConfirmationDialog>("PageElement_ConfirmationDialog")
      .Field("labelConfirmationHeader", &PageElement_ConfirmationDialog::labelConfirmationHeader)
      .Field("labelConfirmationDescription", &PageElement_ConfirmationDialog::labelConfirmationDescription)
      .Field("buttonConfirm", &PageElement_ConfirmationDialog::buttonConfirm)
      .Field("buttonCancel", &PageElement_ConfirmationDialog::buttonCancel)
      .Field("buttonClose", &PageElement_ConfirmationDialog::buttonClose);
}

void RegisterHoverAndGestures(engine::ComponentRegistry& r) {
  // This type registers through its own static function, as do Rotate, SimpleRotate and
  // MagicScroll below, so changes to their registration belong with those classes.
  LobbyUserComponent::RegisterComponentType();
  r.Register<HoverBox>("HoverBox");
  r.Register<HoverBoxManager>("HoverBoxManager")
      .Custom("config", ReadHoverBoxConfig)
      .Field("layer", &HoverBoxManager::layer)
      .Field("hoverBoxHolder", &HoverBoxManager::hoverBoxHolder)
      .Field("portraitHoverBoxClose", &HoverBoxManager::portraitHoverBoxClose);
  // The bound members are declared in engine::ScrollRect; the extended type inherits them, so
  // pointers to the base's members work on it.
  r.Register<ScrollRectExtended>("ScrollRectExtended")
      .Field("content", &engine::ScrollRect::content)
      .Field("viewport", &engine::ScrollRect::viewport)
      .Field("horizontal", &engine::ScrollRect::horizontal)
      .Field("vertical", &engine::ScrollRect::vertical)
      .Field("elasticity", &engine::ScrollRect::elasticity)
      .Field("inertia", &engine::ScrollRect::inertia)
      .Field("decelerationRate", &engine::ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &engine::ScrollRect::scrollSensitivity);
  r.Register<ScrollIndicator>("ScrollIndicator").Field("isSelectedObject", &ScrollIndicator::isSelectedObject);
  r.Register<Swipeable>("Swipeable");
  r.Register<OnDragEventComponent>("OnDragEventComponent");
  // Needs no fields: its constructor already sets the empty text, the clear colour and the raycast
  // flag.
  r.Register<Touchable>("Touchable");
  Rotate::RegisterComponentType();
  SimpleRotate::RegisterComponentType();
  MagicScroll::RegisterComponentType();
  r.Register<OverlayEffect>("OverlayEffect");
}

}  // namespace

// Call this before loading a template that names one of these widgets. The groups do not depend on
// each other's order, since the one link between types, cog to UIRotate, lies within a single
// group.
void RegisterWidgetComponentTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  RegisterButtons(r);
  RegisterTimers(r);
  RegisterHoverAndGestures(r);
}

}  // namespace Skarnvald
