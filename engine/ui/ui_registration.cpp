/*
 * Binds template field names to the UI component types, so that JSON content can create and
 * configure them. Each type is registered under a name, and the returned builder then collects its
 * fields. Plain data members are bound directly, values with a setter go through that setter, and
 * fields needing their own parsing or checks use custom readers. The small helpers at the top
 * carry the patterns shared by several types. Text choices such as alignment fall back to a
 * default when the name is not recognised.
 */
#include "engine/ui/ui_registration.h"

#include "engine/content/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling_scroller.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {

// Takes the builder by non-const reference, which cannot bind to a temporary. That is why the
// registrations below keep each builder in a named variable before calling this.
template <typename T>
ComponentTypeBuilder<T>& WithEnabled(ComponentTypeBuilder<T>& b) {
  return b.EnabledField();
}

// Adds the fields common to the graphic types, here Image, RawImage and Label. It is a template
// because each builder is typed by its concrete component.
template <typename T>
void GraphicFields(ComponentTypeBuilder<T>& b) {
  b.Custom("color", [](T& g, const Json& v, FieldContext& ctx) {
     // Reading starts from the current colour, so whatever the codec does not write keeps its
     // present value.
     Color c = g.color();
     FieldCodec<Color>::Read(v, c, ctx);
     g.SetColor(c);
   }).Custom("raycastTarget", [](T& g, const Json& v, FieldContext& ctx) {
    // If the codec writes nothing, the graphic ends up as a raycast target.
    bool on = true;
    FieldCodec<bool>::Read(v, on, ctx);
    g.SetRaycastTarget(on);
  });
}

// Binds a field to a setter instead of a member, so template values pass through the same clamping
// and updates as values set from code. V is named by the caller, since it cannot be deduced from
// the lambda.
template <typename T, typename V, typename Setter>
void Setting(ComponentTypeBuilder<T>& b, const char* name, Setter set) {
  b.template Property<V>(name, set);
}

}  // namespace

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Instance();

  auto canvas = r.Register<Canvas>("Canvas");
  canvas.Field("size", &Canvas::size).Field("sortingOrder", &Canvas::sortingOrder);
  WithEnabled(canvas);

  auto scaler = r.Register<CanvasScaler>("CanvasScaler");
  scaler.Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  WithEnabled(scaler);

  auto rect = r.Register<RectTransform>("RectTransform");
  rect.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Custom("stretch", [](RectTransform& t, const Json& v, FieldContext& ctx) {
        // Acts as a one-way switch: true calls Stretch, while false or an unwritten value leaves
        // the rect as it is and does not undo an earlier stretch.
        bool on = false;
        FieldCodec<bool>::Read(v, on, ctx);
        if (on) t.Stretch();
      });

  auto group = r.Register<CanvasGroup>("CanvasGroup");
  // SetAlpha clamps, so a template alpha of 1.5 becomes 1.
  Setting<CanvasGroup, float>(group, "alpha", [](CanvasGroup& g, float a) { g.SetAlpha(a); });
  Setting<CanvasGroup, bool>(group, "interactable", [](CanvasGroup& g, bool v) { g.SetInteractable(v); });
  Setting<CanvasGroup, bool>(group, "blocksRaycasts", [](CanvasGroup& g, bool v) { g.SetBlocksRaycasts(v); });
  Setting<CanvasGroup, bool>(group, "ignoreParentGroups", [](CanvasGroup& g, bool v) { g.SetIgnoreParentGroups(v); });
  WithEnabled(group);

  auto image = r.Register<Image>("Image");
  GraphicFields(image);
  Setting<Image, std::string>(image, "sprite", [](Image& i, const std::string& s) { i.SetSprite(s); });
  // Clamped by the setter in the same way: -1 is stored as 0.
  Setting<Image, float>(image, "fillAmount", [](Image& i, float f) { i.SetFillAmount(f); });
  Setting<Image, std::string>(image, "imageType", [](Image& i, const std::string& t) {
    // The comparison is exact and case-sensitive. Other text, "sliced" included, selects Simple
    // without reporting an error.
    i.SetType(t == "Sliced" ? Image::Type::Sliced : t == "Filled" ? Image::Type::Filled : Image::Type::Simple);
  });
  Setting<Image, std::string>(image, "fillMethod", [](Image& i, const std::string& m) {
    // Text other than "Vertical" and "Radial360" selects Horizontal.
    i.SetFillMethod(m == "Vertical"    ? Image::FillMethod::Vertical
                    : m == "Radial360" ? Image::FillMethod::Radial360
                                       : Image::FillMethod::Horizontal);
  });
  WithEnabled(image);

  // Shows a texture given at run time (a camera's output); the template sets only its look.
  auto rawImage = r.Register<RawImage>("RawImage");
  GraphicFields(rawImage);
  WithEnabled(rawImage);

  auto label = r.Register<Label>("Label");
  GraphicFields(label);
  Setting<Label, std::string>(label, "text", [](Label& l, const std::string& s) { l.SetText(s); });
  Setting<Label, float>(label, "fontSize", [](Label& l, float f) { l.SetFontSize(f); });
  Setting<Label, std::string>(label, "alignment", [](Label& l, const std::string& a) {
    // Alignment is a public member, so the lambda only translates the text and assigns it. Text
    // other than "Left" and "Right" gives Center.
    l.horizontalAlignment = a == "Left"    ? Label::HorizontalAlignment::Left
                            : a == "Right" ? Label::HorizontalAlignment::Right
                                           : Label::HorizontalAlignment::Center;
  });
  Setting<Label, std::string>(label, "verticalAlignment", [](Label& l, const std::string& a) {
    // Follows the same pattern, with Middle as the fallback.
    l.verticalAlignment = a == "Top"      ? Label::VerticalAlignment::Top
                          : a == "Bottom" ? Label::VerticalAlignment::Bottom
                                          : Label::VerticalAlignment::Middle;
  });
  label.Field("wordWrap", &Label::wordWrap).Field("bestFitMinSize", &Label::bestFitMinSize);
  WithEnabled(label);

  auto button = r.Register<Button>("Button");
  button.Field("interactable", &Button::interactable);
  WithEnabled(button);

  auto slider = r.Register<Slider>("Slider");
  slider.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
  // Uses the non-notifying setter, so that filling in a template is not treated as a change of
  // value by the user.
  Setting<Slider, float>(slider, "value", [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
  WithEnabled(slider);

  auto scroll = r.Register<ScrollRect>("ScrollRect");
  scroll.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  Setting<ScrollRect, std::string>(scroll, "movementType", [](ScrollRect& s, const std::string& m) {
    // Text other than "Unrestricted" and "Clamped" gives Elastic.
    s.movementType = m == "Unrestricted" ? ScrollRect::MovementType::Unrestricted
                     : m == "Clamped"    ? ScrollRect::MovementType::Clamped
                                         : ScrollRect::MovementType::Elastic;
  });
  WithEnabled(scroll);

  auto recycler = r.Register<RecyclingScroller>("RecyclingScroller");
  recycler.Field("scrollRect", &RecyclingScroller::scrollRect)
      .Field("spacing", &RecyclingScroller::spacing)
      .Field("lookAhead", &RecyclingScroller::lookAhead)
      .Custom("padding", [](RecyclingScroller& s, const Json& v, FieldContext& ctx) {
        // The list is read into a local first and checked before use, because the four indexed
        // reads below need exactly four entries. A list of three or five fails the field and
        // leaves the present padding untouched.
        std::vector<float> p;
        FieldCodec<std::vector<float>>::Read(v, p, ctx);
        if (p.size() != 4) {
          ctx.Fail("padding takes four numbers: left, right, top, bottom");
          return;
        }
        s.padding = {p[0], p[1], p[2], p[3]};
      });
  WithEnabled(recycler);

  auto element = r.Register<LayoutElement>("LayoutElement");
  element.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight);
  // Padding as [left, right, top, bottom].
  auto padding = [](LayoutGroup& g, const Json& v, FieldContext& ctx) {
    std::vector<float> p;
    FieldCodec<std::vector<float>>::Read(v, p, ctx);
    if (p.size() != 4) {
      ctx.Fail("padding takes four numbers: left, right, top, bottom");
      return;
    }
    g.padding = {p[0], p[1], p[2], p[3]};
  };
  auto horizontal = r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  horizontal.Field("spacing", &HorizontalLayoutGroup::spacing).Custom("padding", padding);
  WithEnabled(horizontal);
  auto vertical = r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  vertical.Field("spacing", &VerticalLayoutGroup::spacing).Custom("padding", padding);
  WithEnabled(vertical);
  auto grid = r.Register<GridLayoutGroup>("GridLayoutGroup");
  grid.Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraintCount", &GridLayoutGroup::constraintCount)
      .Custom("padding", padding);
  WithEnabled(grid);
  auto fitter = r.Register<ContentSizeFitter>("ContentSizeFitter");
  // Returns a parser bound by reference to one of the fitter's two mode members. The reference is
  // valid only while that fitter lives, so the setters below call the result at once and do not
  // store it. Text other than "PreferredSize" gives Unconstrained.
  auto fitMode = [](ContentSizeFitter::FitMode& mode) {
    return [&mode](const std::string& s) {
      mode =
          s == "PreferredSize" ? ContentSizeFitter::FitMode::PreferredSize : ContentSizeFitter::FitMode::Unconstrained;
    };
  };
  // fitMode is captured by copy because the setter is handed to the registry's builder and must
  // not depend on this function's locals.
  Setting<ContentSizeFitter, std::string>(
      fitter, "horizontalFit", [fitMode](ContentSizeFitter& f, const std::string& s) { fitMode(f.horizontalFit)(s); });
  Setting<ContentSizeFitter, std::string>(
      fitter, "verticalFit", [fitMode](ContentSizeFitter& f, const std::string& s) { fitMode(f.verticalFit)(s); });
}

}  // namespace engine
