#pragma once
// Test support: a fixed content format, provided as the IContentFormat link for one scope.
#include "engine/testing/scoped_link.h"
#include "game/helpers/i_content_format.h"

namespace Skarnvald::testing {

class FakeContentFormat final : public IContentFormat {
 public:
  explicit FakeContentFormat(bool landscape) : landscape(landscape) {}
  bool ContentFormatIsLandscape() const override { return landscape; }
  bool landscape;
};

// The layout is `landscape` while this lives.
class ScopedLayout {
 public:
  explicit ScopedLayout(bool landscape) : format_(landscape), link_(&format_) {}

 private:
  FakeContentFormat format_;
  engine::testing::ScopedLink<IContentFormat> link_;
};

}  // namespace Skarnvald::testing
