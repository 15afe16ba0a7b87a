/*
 * Checks both routes of Clipboard: text kept by the current world, and text handed to a linked
 * system clipboard.
 */
#include "engine/core/clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/testing/scoped_link.h"

namespace engine {
namespace {

class RecordingClipboard final : public IClipboard {
 public:
  // The prefix marks text that came through this object, so a read from the world's own store
  // could not pass for it.
  void SetText(const std::string& t) override { text = "system:" + t; }
  std::string GetText() const override { return text; }
  std::string text;
};

TEST(Clipboard, WithoutASystemClipboardTheWorldKeepsTheText) {
  World world;
  EXPECT_EQ(Clipboard::GetText(), "");
  Clipboard::SetText("LOBBY-42");
  EXPECT_EQ(Clipboard::GetText(), "LOBBY-42");
  // A new world starts empty.
  World other;
  // The first world is still alive and holds LOBBY-42, so this also shows that the newer world is
  // the current one.
  EXPECT_EQ(Clipboard::GetText(), "");
}

TEST(Clipboard, TheSystemClipboardTakesCopiesAndGivesPastes) {
  World world;
  RecordingClipboard system;
  // Declared after the clipboard it points to, so the link ends first.
  testing::ScopedLink<IClipboard> link(&system);
  Clipboard::SetText("LOBBY-7");
  EXPECT_EQ(system.text, "system:LOBBY-7");
  EXPECT_EQ(Clipboard::GetText(), "system:LOBBY-7");
}

}  // namespace
}  // namespace engine
