#pragma once
// Where the common UI sounds of pages and dialogs go when something other than the audio
// manager's sound banks should hear them (a test's recorder), provided as a link
// (engine/core/links.h). Without one they play through the sound banks.
namespace Skarnvald {

class ICommonUISounds {
 public:
  virtual ~ICommonUISounds() = default;
  // A value of the common UI sound bank.
  virtual void PlayCommonUISound(int soundType) = 0;
};

}  // namespace Skarnvald
