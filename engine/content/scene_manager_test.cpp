/*
 * Runs SceneManager against a headless world and the test catalogue, stepping frames by hand to
 * see when each change takes effect. The scene events and SceneProbe write to the same record, so
 * one comparison checks the order of notifications and component callbacks together. Index 1 is a
 * scene that loads, and index 2 is one that is registered but fails.
 */
#include "engine/content/scene_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/testing/content_test_components.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"

namespace engine {
namespace {

// SceneProbe writes through this unchecked, so it must be set whenever a probe wakes or is
// destroyed.
std::vector<std::string>* g_record = nullptr;

class SceneProbe : public Component {
 protected:
  void Awake() override { g_record->push_back("awake"); }
  void OnDestroy() override { g_record->push_back("destroyed"); }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_test::RegisterTestComponents();
    ComponentRegistry::Instance().Register<SceneProbe>("SceneProbe");
    g_record = &record_;
    // The catalogue path is taken from the source root in the environment, or else from the
    // current directory.
    const char* src = std::getenv("SKV_SOURCE_DIR");
    ASSERT_TRUE(ContentStore::Of(harness_.world())
                    .AddCatalogue(std::filesystem::path(src ? src : ".") / "engine/testdata/content/catalogue.json"));
    scenes().RegisterScene(1, "Arena", "Scenes/Arena");
    scenes().RegisterScene(2, "Missing", "Scenes/Missing");
    scenes().sceneLoaded.Add([this](const Scene& s) { record_.push_back("loaded " + s.name); }).Detach();
    scenes().sceneUnloaded.Add([this](const Scene& s) { record_.push_back("unloaded " + s.name); }).Detach();
  }
  void TearDown() override { g_record = nullptr; }
  SceneManager& scenes() { return SceneManager::Of(harness_.world()); }

  // Declared before the harness so that it is destroyed after it: the event handlers and probes in
  // the world refer to this vector.
  std::vector<std::string> record_;
  HeadlessHarness harness_;
};

TEST_F(SceneManagerTest, LoadsAdditivelyAndUnloadsWithNotifications) {
  Node* boot = Node::Create("Boot");
  ASSERT_TRUE(scenes().LoadSceneAsync(1));
  EXPECT_TRUE(scenes().IsLoading(1));
  EXPECT_FALSE(scenes().LoadSceneAsync(1));  // no second copy
  // Loading has begun but no frame has run, so no notification may have come yet.
  EXPECT_TRUE(record_.empty());
  harness_.StepFrame();
  ASSERT_TRUE(scenes().IsLoaded(1));
  EXPECT_EQ(record_, (std::vector<std::string>{"loaded Arena"}));
  const Scene* scene = scenes().GetSceneByBuildIndex(1);
  ASSERT_TRUE(scene && scene->root.IsAlive());
  EXPECT_EQ(harness_.world().FindRoot("Arena"), scene->root.Get());
  EXPECT_EQ(harness_.world().FindRoot("Boot"), boot);  // additive: the boot scene stays
  // Added after the load was reported, which is why "awake" follows "loaded Arena" in the record.
  scene->root->AddComponent<SceneProbe>();
  // A separate weak reference, because Pump resets the one inside the scene when the unload is
  // finished.
  Weak<Node> root = scene->root;

  ASSERT_TRUE(scenes().UnloadSceneAsync(1));
  // The first request already marked the slot as unloading, so a second is refused and IsLoaded
  // turns false at once, although the tree still exists.
  EXPECT_FALSE(scenes().UnloadSceneAsync(1));
  EXPECT_FALSE(scenes().IsLoaded(1));
  harness_.StepFrame();  // destroyed at the end of this frame...
  EXPECT_FALSE(root.IsAlive());
  harness_.StepFrame();  // ...and reported on the next
  EXPECT_EQ(record_, (std::vector<std::string>{"loaded Arena", "awake", "destroyed", "unloaded Arena"}));
  EXPECT_EQ(scenes().loadedSceneCount(), 0);
  EXPECT_TRUE(boot->activeInHierarchy());

  // It can come back.
  ASSERT_TRUE(scenes().LoadSceneAsync(1));
  // The finished unload cleared the slot's flags, so the same registration loads again in one
  // frame.
  harness_.StepFrame();
  EXPECT_TRUE(scenes().IsLoaded(1));
}

TEST_F(SceneManagerTest, UnloadBeforeTheLoadEndsDoesNothing) {
  ASSERT_TRUE(scenes().LoadSceneAsync(1));
  EXPECT_FALSE(scenes().UnloadSceneAsync(1));
  // The second frame leaves room for an unload report, which would show if the refused request had
  // been remembered.
  harness_.StepFrames(2);
  EXPECT_EQ(record_, (std::vector<std::string>{"loaded Arena"}));
}

TEST_F(SceneManagerTest, UnknownAndFailingScenesRaiseNothing) {
  LogCapture log;
  EXPECT_FALSE(scenes().LoadSceneAsync(7));
  EXPECT_TRUE(log.Contains("Scene 7 is not in the scene list"));
  // The index is registered, so the call succeeds; the failure only shows when the load completes.
  // Index 7 is refused straight away.
  ASSERT_TRUE(scenes().LoadSceneAsync(2));
  harness_.StepFrames(2);
  EXPECT_TRUE(record_.empty());
  EXPECT_FALSE(scenes().IsLoaded(2));
  EXPECT_FALSE(scenes().IsLoading(2));
  EXPECT_TRUE(log.Contains("Scene 2 (Missing) failed to load"));
  EXPECT_FALSE(scenes().UnloadSceneAsync(2));
}

}  // namespace
}  // namespace engine
