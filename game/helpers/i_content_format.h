#pragma once
// The run's content format (landscape or portrait layouts), as the look-ups below the UI
// manager ask for it. The UI manager's answer is provided as a link by the client's start-up
// (engine/core/links.h); without one the layout is portrait.
namespace Skarnvald {

class IContentFormat {
 public:
  virtual ~IContentFormat() = default;
  virtual bool ContentFormatIsLandscape() const = 0;
};

}  // namespace Skarnvald
