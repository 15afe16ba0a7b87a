/*
 * Holds the field's text and turns typed text and keys into edits. Each edit goes through Apply,
 * which enforces the limit, stores the text, updates the labels and then notifies. A click only
 * asks PointerInput to select the node; focused_ itself changes in OnSelect, OnDeselect and
 * OnDisable.
 */
#include "engine/ui/input_field.h"

#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// The first `limit` code points of `s`.
std::string Truncate(const std::string& s, std::size_t limit) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      // Cuts only where a new code point starts, so no character is split: limit 2 on "aéb" keeps
      // 3 bytes.
      if (n == limit) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

}  // namespace

void InputField::Apply(std::string text, bool notify) {
  if (characterLimit > 0) text = Truncate(text, static_cast<std::size_t>(characterLimit));
  // Unchanged text neither refreshes the labels nor notifies.
  if (text == text_) return;
  text_ = std::move(text);
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& text) { Apply(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Apply(text, false); }

void InputField::Refresh() {
  if (Label* l = textComponent.Get()) l->SetText(text_);
  if (Label* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

bool InputField::AcceptsClick(std::string* whyNot) const {
  if (!interactable) {
    if (whyNot) *whyNot = "its input field is not interactable";
    return false;
  }
  return true;
}

void InputField::OnPointerClick() { PointerInput::SetSelected(node()); }

void InputField::OnSelect() { focused_ = interactable; }

void InputField::OnDeselect() {
  // A field selected while not interactable never gained focus, so it reports no end of editing.
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const char* utf8) {
  if (!focused_ || !interactable || !utf8) return;
  std::string add;
  for (const char* p = utf8; *p; ++p)
    if (*p != '\n' && *p != '\r') add += *p;
  if (characterLimit > 0 && CodePoints(text_) >= static_cast<std::size_t>(characterLimit)) return;
  Apply(text_ + add, true);
}

void InputField::OnKey(Key key) {
  if (!focused_) return;
  switch (key) {
    case Key::Backspace: {
      if (text_.empty() || !interactable) return;
      // Steps back over continuation bytes to the start of the last character, so both bytes of
      // "é" go together.
      std::size_t cut = text_.size() - 1;
      while (cut > 0 && IsContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
      Apply(text_.substr(0, cut), true);
      return;
    }
    case Key::Return:
      // Submit is sent before the selection is cleared.
      onSubmit.Invoke(text_);
      PointerInput::SetSelected(nullptr);
      return;
    case Key::Escape: PointerInput::SetSelected(nullptr); return;
  }
}

void InputField::OnDisable() {
  // Clears the selection only if this node still holds it, so another node's selection survives.
  if (focused_ && PointerInput::selected() == node()) PointerInput::SetSelected(nullptr);
  focused_ = false;
}

}  // namespace engine
