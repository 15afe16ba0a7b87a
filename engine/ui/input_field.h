#pragma once
// A one-line text field: a click (or a press) focuses it, typed text goes in up to
// `characterLimit` characters (0: no limit; line breaks are dropped), Backspace takes the
// last character out, Return submits and leaves the field, Escape leaves it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Label;

class InputField : public Cloneable<InputField>,
                   public PointerClickHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public TextInputHandler {
 public:
  int characterLimit = 0;
  bool interactable = true;
  // Shows the text; the placeholder shows while the text is empty.
  Weak<Label> textComponent;
  Weak<Label> placeholder;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  bool isFocused() const { return focused_; }

  bool AcceptsClick(std::string* whyNot) const override;
  void OnPointerClick() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const char* utf8) override;
  void OnKey(Key key) override;
  void OnCloned(const CloneMap& map) override {
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
  }

 protected:
  void OnDisable() override;

 private:
  void Apply(std::string text, bool notify);
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
