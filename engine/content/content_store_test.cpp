/*
 * Checks the content store by starting operations on a headless world and stepping that world
 * frame by frame, since nothing completes at the moment it is asked for. Most tests follow one
 * path: ask the store for a handle, step the harness, then read the handle's status, result or
 * error. One fixture loads a catalogue from the source tree and covers addresses, variants,
 * instances, budgets and routines. The other writes its own catalogue, remote folder and cache
 * into a temp folder and covers downloads. Both reach the store through the harness's world, so
 * the catalogue must be added before an address can resolve.
 */
#include "engine/content/content_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/testing/content_test_components.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"

namespace engine {
namespace {

using content_test::TestSettings;

// Without the environment variable the working directory has to be the source root, or the
// catalogue is not found and SetUp fails each test of the fixture.
std::filesystem::path SourceDir() {
  const char* s = std::getenv("SKV_SOURCE_DIR");
  return s ? std::filesystem::path(s) : std::filesystem::current_path();
}

// GoogleTest builds a new fixture object for each test, so each one gets its own world and with it
// an empty store; no catalogue, variant or budget carries over.
class ContentStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types the test templates name have to be known before a template that uses
    // them is loaded.
    content_test::RegisterTestComponents();
    std::string error;
    ASSERT_TRUE(store().AddCatalogue(SourceDir() / "engine/testdata/content/catalogue.json", &error)) << error;
  }
  // The store is a service of the world, so asking again returns the same store as long as the
  // harness lives.
  ContentStore& store() { return ContentStore::Of(harness_.world()); }

  HeadlessHarness harness_;
};

// Follows one handle through its life: valid but not done when returned, done after one frame,
// invalid once released. The callback count goes 0, 1, 2, the last step coming from a callback
// added after completion.
TEST_F(ContentStoreTest, OperationsCompleteOnALaterFrame) {
  auto handle = store().LoadTemplateAsync("Widgets/Box");
  int calls = 0;
  handle.Completed([&](const TemplateHandle& h) {
    ++calls;
    EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded);
  });
  EXPECT_TRUE(handle.IsValid());
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(calls, 0);
  harness_.StepFrame();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(handle.Result());
  EXPECT_EQ(handle.Result()->address(), "Widgets/Box");
  // Added after completion: runs at once.
  handle.Completed([&](const TemplateHandle&) { ++calls; });
  EXPECT_EQ(calls, 2);
  handle.Release();
  EXPECT_FALSE(handle.IsValid());
}

// An operation started in the middle of a frame must not finish in that same frame, even if the
// phase that steps operations is still to come. The hook starts it in frame 1, so completion is
// expected in frame 2.
TEST_F(ContentStoreTest, AnOperationStartedInsideAFrameCompletesInTheNextOne) {
  InstanceHandle handle;
  std::int64_t startedIn = 0, completedIn = 0;
  harness_.world()
      .AddHook(FramePhase::Tweens,
               [&] {
                 // The hook runs each frame; this guard makes it start one operation only, as
                 // frame counts begin at 1 here and 0 therefore means not started yet.
                 if (startedIn) return;
                 startedIn = harness_.world().frameCount();
                 handle = store().InstantiateAsync("Widgets/Box");
                 handle.Completed([&](const InstanceHandle&) { completedIn = harness_.world().frameCount(); });
               })
      .Detach();
  harness_.StepFrames(3);
  EXPECT_EQ(startedIn, 1);
  EXPECT_EQ(completedIn, 2);
  ASSERT_NE(handle.Result(), nullptr);
}

// A burst of instantiations under a frame budget: each one "costs" what its completion
// charges to the store's clock, so the frames' shares are exact.
TEST_F(ContentStoreTest, AFrameBudgetSpreadsABurstOverFramesInOrder) {
  struct Case {
    std::string name;
    double budgetMs;
    double costMs;
    int count;
    // With a budget of 5 and a cost of 2 the clock reads 2, 4, then 6 after the third completion,
    // which is past the budget, so three step per frame and ten requests split 3, 3, 3, 1. At a
    // cost of 30 against 4 the first operation still steps, giving one per frame.
    std::vector<int> perFrame;  // completions in each frame after the burst
  } cases[] = {
      {"no budget: all in the next frame", 0, 2, 10, {10}},
      {"three a frame", 5, 2, 10, {3, 3, 3, 1}},
      {"dearer than the budget: one a frame", 4, 30, 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double now = 0;
    // The clock is a plain variable that only the completion callbacks advance, so the split does
    // not depend on how fast the machine is.
    store().SetFrameBudget(c.budgetMs, [&now] { return now; });
    std::vector<InstanceHandle> handles;
    std::vector<int> order;
    std::vector<std::int64_t> frameOf(c.count, 0);
    for (int i = 0; i < c.count; ++i) {
      handles.push_back(store().InstantiateAsync("Widgets/Box"));
      handles.back().Completed([&, i](const InstanceHandle& h) {
        EXPECT_TRUE(h.Succeeded()) << h.error();
        order.push_back(i);
        frameOf[i] = harness_.world().frameCount();
        now += c.costMs;
      });
    }
    // The expected frame is noted before any stepping: even under a budget, the first request must
    // complete in the very next frame.
    const std::int64_t first = harness_.world().frameCount() + 1;
    std::vector<int> perFrame;
    // The cap of 20 frames turns a stalled queue into a failed comparison instead of an endless
    // loop.
    for (int frame = 0; frame < 20 && static_cast<int>(order.size()) < c.count; ++frame) {
      const std::size_t before = order.size();
      harness_.StepFrame();
      perFrame.push_back(static_cast<int>(order.size() - before));
    }
    EXPECT_EQ(perFrame, c.perFrame);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(order[i], i) << "completions keep the order of the requests";
    EXPECT_EQ(frameOf.front(), first);
    EXPECT_EQ(store().pendingCount(), 0u);
    // Releasing the handles destroys their instances, and the extra frame lets that happen before
    // the next case starts with a new clock.
    for (auto& h : handles) h.Release();
    harness_.StepFrame();
  }
  // Passing only the budget also puts the default clock back, so the store no longer holds a
  // lambda that refers to a local of the loop above.
  store().SetFrameBudget(0);
}

// Waiting in the queue must not shield an operation from what happens to it meanwhile. The first
// request charges 5 against a budget of 1, so the other two are still pending when one is released
// and the other loses its parent.
TEST_F(ContentStoreTest, UnderABudgetAWaitingOperationCanStillBeReleasedOrLoseItsParent) {
  double now = 0;
  store().SetFrameBudget(1, [&now] { return now; });
  Node* parent = Node::Create("Holder");
  Node* doomed = Node::Create("Doomed");
  auto first = store().InstantiateAsync("Widgets/Box", parent);
  first.Completed([&](const InstanceHandle&) { now += 5; });  // spends the frame
  auto released = store().InstantiateAsync("Widgets/Box", parent);
  bool releasedCalled = false;
  released.Completed([&](const InstanceHandle&) { releasedCalled = true; });
  auto orphan = store().InstantiateAsync("Widgets/Box", doomed);
  harness_.StepFrame();
  ASSERT_TRUE(first.Succeeded());
  EXPECT_FALSE(released.IsDone());
  EXPECT_FALSE(orphan.IsDone());
  released.Release();
  Destroy(doomed);
  harness_.StepFrames(3);
  EXPECT_FALSE(releasedCalled);
  EXPECT_EQ(orphan.Status(), AsyncOperationStatus::Failed);
  // Only the first request may have added a child; the released one must leave nothing behind and
  // the orphan must fail.
  EXPECT_EQ(parent->childCount(), 1);
  EXPECT_EQ(store().pendingCount(), 0u);
  store().SetFrameBudget(0);
}

TEST_F(ContentStoreTest, InstantiateBuildsUnderTheParentAndReleaseDestroysIt) {
  Node* parent = Node::Create("Holder");
  auto handle = store().InstantiateAsync("Widgets/Box", parent);
  harness_.StepFrame();
  ASSERT_TRUE(handle.Succeeded()) << handle.error();
  Node* box = handle.Result();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parent(), parent);
  EXPECT_EQ(box->GetComponent<TestSettings>()->count, 7);
  // The raw pointer cannot tell whether the node still exists after the release, so a weak
  // reference is taken while it is alive.
  Weak<Node> weak(box);
  handle.Release();
  // The node is checked after a further frame, as destruction is not expected to be finished when
  // Release returns.
  harness_.StepFrame();
  EXPECT_FALSE(weak.IsAlive());
  EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(ContentStoreTest, ReleaseInstanceDestroysAndReleasesTheHandle) {
  auto handle = store().InstantiateAsync("Widgets/Box");
  harness_.StepFrame();
  Node* box = handle.Result();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(store().ReleaseInstance(box));
  // The handle turns invalid at once, while its result is only expected to be null after the next
  // frame.
  EXPECT_FALSE(handle.IsValid());
  harness_.StepFrame();
  EXPECT_EQ(handle.Result(), nullptr);
  // A node the store did not instantiate is refused, so a caller can tell from the return value
  // that it must destroy the node itself.
  Node* other = Node::Create("NotFromTheStore");
  EXPECT_FALSE(store().ReleaseInstance(other));
}

// The store keeps its tracked instances between destructions: each way an instance can go
// must still leave the count right and the others releasable, whatever frame it goes in.
TEST_F(ContentStoreTest, TrackedInstancesFollowEachWayTheyGo) {
  enum class Goes { Kept, Destroyed, HandleReleased, ReleasedByStore, ParentDestroyed };
  const Goes ways[] = {Goes::Kept, Goes::Destroyed, Goes::HandleReleased, Goes::ReleasedByStore, Goes::ParentDestroyed};
  constexpr int kEach = 4;
  Node* holder = Node::Create("Holder");
  Node* doomed = Node::Create("Doomed");
  std::vector<InstanceHandle> handles;
  std::vector<Goes> fate;
  int completed = 0;
  // The fates are interleaved rather than grouped, so each round takes instances from all over the
  // tracked list and shows whether removal disturbs the neighbours.
  for (int i = 0; i < kEach; ++i)
    for (Goes g : ways) {
      handles.push_back(store().InstantiateAsync("Widgets/Box", g == Goes::ParentDestroyed ? doomed : holder));
      handles.back().Completed([&](const InstanceHandle&) { ++completed; });
      fate.push_back(g);
    }
  harness_.StepFrame();
  ASSERT_EQ(completed, int(handles.size()));
  ASSERT_EQ(store().liveInstanceCount(), handles.size());
  std::size_t expectedLive = handles.size();
  // One way per frame, with frames where nothing goes in between.
  for (Goes g : ways) {
    SCOPED_TRACE(int(g));
    for (std::size_t i = 0; i < handles.size(); ++i) {
      if (fate[i] != g) continue;
      Node* instance = handles[i].Result();
      ASSERT_NE(instance, nullptr);
      switch (g) {
        // This continues the loop over the handles, not just the switch, and so skips the
        // decrement below: a kept instance stays in the expected count.
        case Goes::Kept: continue;
        case Goes::Destroyed: Destroy(instance); break;
        case Goes::HandleReleased: handles[i].Release(); break;
        case Goes::ReleasedByStore: EXPECT_TRUE(store().ReleaseInstance(instance)); break;
        // This runs once for each of the four children, all before the next frame. The non-null
        // check above therefore relies on the children still being there after the first call.
        case Goes::ParentDestroyed: Destroy(doomed); break;
      }
      --expectedLive;
    }
    // The first frame lets the destructions take effect; the second passes with nothing going, and
    // the count must hold through it too.
    harness_.StepFrames(2);
    EXPECT_EQ(store().liveInstanceCount(), expectedLive);
  }
  // The kept ones are still the store's to release.
  for (std::size_t i = 0; i < handles.size(); ++i) {
    if (fate[i] != Goes::Kept) continue;
    EXPECT_TRUE(store().ReleaseInstance(handles[i].Result()));
  }
  harness_.StepFrame();
  EXPECT_EQ(store().liveInstanceCount(), 0u);
  EXPECT_EQ(holder->childCount(), 0);
}

TEST_F(ContentStoreTest, ReleasingBeforeCompletionDropsTheLateCompletion) {
  Node* parent = Node::Create("Holder");
  auto handle = store().InstantiateAsync("Widgets/Box", parent);
  bool called = false;
  handle.Completed([&](const InstanceHandle&) { called = true; });
  // Copying a handle adds no reference of its own, unlike Acquire, so the release through the
  // original makes the copy invalid as well.
  auto copy = handle;
  handle.Release();
  harness_.StepFrames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(store().pendingCount(), 0u);
  // Releasing the same reference again is harmless.
  LogCapture log;
  copy.Release();
  EXPECT_TRUE(log.Contains("released more often"));
}

// Acquire adds a reference, so the first release, made while the operation is still pending,
// neither cancels it nor destroys its node. Only the second release does.
TEST_F(ContentStoreTest, AcquiredReferencesKeepTheOperationUntilTheLastGoes) {
  auto first = store().InstantiateAsync("Widgets/Box");
  auto second = first.Acquire();
  first.Release();
  harness_.StepFrame();
  ASSERT_TRUE(second.Succeeded());
  Weak<Node> node(second.Result());
  EXPECT_TRUE(node.IsAlive());
  second.Release();
  harness_.StepFrame();
  EXPECT_FALSE(node.IsAlive());
}

TEST_F(ContentStoreTest, UnknownAddressesTakeTheFailurePath) {
  LogCapture log;
  auto load = store().LoadTemplateAsync("Pages/Nowhere");
  auto inst = store().InstantiateAsync("Pages/Nowhere");
  auto asset = store().LoadAssetAsync("");
  int failures = 0;
  // The three handles have different types, hence the generic lambdas; each callback adds 1 when
  // its operation ended as failed.
  auto count = [&](auto& h) {
    h.Completed([&](const auto& done) { failures += done.Status() == AsyncOperationStatus::Failed; });
  };
  count(load);
  count(inst);
  count(asset);
  harness_.StepFrame();
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(inst.Result(), nullptr);
  EXPECT_EQ(load.Result(), nullptr);
  EXPECT_NE(load.error().find("Unknown content address \"Pages/Nowhere\""), std::string::npos);
  EXPECT_TRUE(log.Contains("Pages/Nowhere"));
}

TEST_F(ContentStoreTest, AParentDestroyedBeforeTheLoadFailsIt) {
  Node* parent = Node::Create("Holder");
  auto handle = store().InstantiateAsync("Widgets/Box", parent);
  Destroy(parent);
  harness_.StepFrames(2);
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
  // A lost parent must not be treated like a null one, which would put the instance at the scene
  // root.
  EXPECT_EQ(harness_.world().FindRoot("Box"), nullptr);
}

TEST_F(ContentStoreTest, BadBindingsFailTheLoadLoudly) {
  LogCapture log;
  auto handle = store().InstantiateAsync("Broken/BadField");
  harness_.StepFrame();
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
  // The odd spelling of the field has to match the test content, because the error quotes the name
  // it could not find.
  EXPECT_NE(handle.error().find("component TestSettings, field cuont: no such field"), std::string::npos)
      << handle.error();
  EXPECT_TRUE(log.Contains("Broken/BadField"));
  EXPECT_EQ(harness_.world().FindRoot("Bad"), nullptr);
}

// Loading a template also loads the templates it refers to, so the child is ready as soon as the
// holder is. A chain of references that leads back to itself has to end in an error instead of
// loading without end.
TEST_F(ContentStoreTest, TemplateReferencesLoadWithTheirHolderAndCyclesFail) {
  auto holder = store().InstantiateAsync("Widgets/Holder");
  auto loop = store().LoadTemplateAsync("Loop/A");
  harness_.StepFrame();
  ASSERT_TRUE(holder.Succeeded()) << holder.error();
  auto* s = holder.Result()->GetComponent<TestSettings>();
  ASSERT_TRUE(s->child);
  EXPECT_EQ(s->child.get()->address(), "Widgets/Box");
  EXPECT_EQ(loop.Status(), AsyncOperationStatus::Failed);
  EXPECT_NE(loop.error().find("refers to itself"), std::string::npos) << loop.error();
}

TEST_F(ContentStoreTest, LabelsListTheirAddressesInCatalogueOrder) {
  EXPECT_EQ(store().AddressesOfLabel("VFX"), (std::vector<std::string>{"VFX/Arrow", "VFX/Bullet", "VFX/Stun"}));
  auto handle = store().LoadResourceLocationsAsync("VFX");
  auto none = store().LoadResourceLocationsAsync("NoSuchLabel");
  harness_.StepFrame();
  ASSERT_TRUE(handle.Succeeded());
  std::vector<std::string> keys;
  for (const auto& l : handle.Result()) keys.push_back(l.PrimaryKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"VFX/Arrow", "VFX/Bullet", "VFX/Stun"}));
  EXPECT_EQ(handle.Result()[1].Labels, (std::vector<std::string>{"VFX", "Projectile"}));
  // A label that nobody carries counts as a success with an empty list, unlike an unknown address,
  // which fails.
  EXPECT_TRUE(none.Succeeded());
  EXPECT_TRUE(none.Result().empty());
}

// The address is tried as asked first and with the variant's suffix second. In a portrait run
// "Pages/Main" is missing, so "Pages/Main Portrait" is taken, while "Pages/Main Landscape" exists
// and is used unchanged. With no variant there is no suffix to try and the result is empty.
TEST_F(ContentStoreTest, VariantsAreChosenByTheRunsFormat) {
  struct Case {
    ContentStore::Variant variant;
    const char* asked;
    const char* resolved;
  };
  const Case cases[] = {
      {ContentStore::Variant::Landscape, "Pages/Main", "Pages/Main Landscape"},
      {ContentStore::Variant::Portrait, "Pages/Main", "Pages/Main Portrait"},
      {ContentStore::Variant::None, "Pages/Main", ""},
      {ContentStore::Variant::Portrait, "Pages/Main Landscape", "Pages/Main Landscape"},  // exact wins
      {ContentStore::Variant::Landscape, "Pages/Plain", "Pages/Plain"},                   // no variant: as is
      {ContentStore::Variant::Landscape, "Pages/Nowhere", ""},
  };
  for (const auto& c : cases) {
    store().SetVariant(c.variant);
    EXPECT_EQ(store().ResolveAddress(c.asked), c.resolved) << c.asked;
  }
  store().SetVariant(ContentStore::Variant::Portrait);
  auto handle = store().InstantiateAsync("Pages/Main");
  harness_.StepFrame();
  ASSERT_TRUE(handle.Succeeded());
  EXPECT_EQ(handle.Result()->name(), "MainPortrait");
}

TEST_F(ContentStoreTest, AssetsGiveTheirBytesAndJson) {
  auto handle = store().LoadAssetAsync("Sounds/Click");
  // The same address is asked for as a template: an entry of the asset kind must fail there, not
  // be parsed as a node tree.
  auto notAnAsset = store().LoadTemplateAsync("Sounds/Click");
  harness_.StepFrame();
  ASSERT_TRUE(handle.Succeeded()) << handle.error();
  EXPECT_EQ(handle.Result()->json["clips"][1].GetString(), "click_2");
  EXPECT_EQ(notAnAsset.Status(), AsyncOperationStatus::Failed);
}

// The routine keeps references to the store and the log across its suspensions, so both must
// outlive it. Awaiting gives back the finished handle, and a failed operation arrives as a status
// to check, not as an exception.
Routine AwaitInstance(ContentStore& store, std::vector<std::string>& log) {
  auto handle = store.InstantiateAsync("Widgets/Box");
  log.push_back("asked");
  auto done = co_await handle;
  log.push_back(done.Succeeded() ? "got " + done.Result()->name() : "failed");
  auto bad = co_await store.LoadTemplateAsync("Nowhere");
  log.push_back(std::string("then ") + std::string(AsyncOperationStatusName(bad.Status())));
}

TEST_F(ContentStoreTest, RoutinesAwaitHandles) {
  std::vector<std::string> log;
  RoutineScheduler::Of(harness_.world()).Start(AwaitInstance(store(), log));
  // Two operations are awaited one after the other and each needs a later frame than its start, so
  // a single frame would not be enough.
  harness_.StepFrames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "got Box", "then Failed"}));
}

// Each case breaks one rule of the catalogue format and names a part of the error it must give.
// The misspelt "lables" key is deliberate input: unknown keys are errors, so a typing slip cannot
// silently drop labels.
TEST_F(ContentStoreTest, MalformedCataloguesAreRejectedWhole) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("skv_catalogue_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({ "entries": [ { "address": "A", "file": "../outside.json" } ] })", "relative path inside"},
      {R"({ "entries": [ { "address": "A", "file": "/etc/passwd" } ] })", "relative path inside"},
      {R"({ "entries": [ { "address": "A", "file": "a.json", "kind": "movie" } ] })", "unknown kind"},
      {R"({ "entries": [ { "address": "A", "file": "a.json", "lables": [] } ] })", "unknown key \"lables\""},
      {R"({ "entries": [ { "address": "Fresh", "file": "a.json" }, { "file": "b.json" } ] })", "needs an \"address\""},
      {R"({ "entries": [ { "address": "A", "file": "a.json", "remote": { "size": -1 } } ] })", "\"size\" >= 0"},
      {R"({ "entries": )", "not valid JSON"},
  };
  for (const auto& c : cases) {
    { std::ofstream(dir / "catalogue.json") << c.text; }
    std::string error;
    EXPECT_FALSE(store().AddCatalogue(dir / "catalogue.json", &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // "Fresh" was a valid entry ahead of a bad one in the same catalogue; finding it here would mean
  // that entries were added before the whole file had been checked.
  EXPECT_FALSE(store().Exists("Fresh"));
  EXPECT_FALSE(store().AddCatalogue(dir / "missing.json"));
  std::filesystem::remove_all(dir);
}

// A handle may outlive its world and store. The operation then stays unfinished for good, and
// releasing it must not reach into the store that is gone.
TEST_F(ContentStoreTest, AWorldDroppedBeforeItsHandlesLeavesThemInert) {
  InstanceHandle handle;
  {
    HeadlessHarness other;
    // The second world has a store of its own, so the fixture's catalogue does not count there and
    // has to be added again.
    ASSERT_TRUE(ContentStore::Of(other.world()).AddCatalogue(SourceDir() / "engine/testdata/content/catalogue.json"));
    handle = ContentStore::Of(other.world()).InstantiateAsync("Widgets/Box");
  }
  EXPECT_FALSE(handle.IsDone());
  harness_.StepFrame();
  handle.Release();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A catalogue with remote entries, a remote folder and a cache folder, all in a temp dir.
class RemoteContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_test::RegisterTestComponents();
    // The process id and the test name together give each test its own folder, and removing it
    // first clears what an aborted run may have left.
    root_ = std::filesystem::temp_directory_path() / ("skv_remote_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "remote/units");
    // Templates padded to known sizes.
    unitA_ = R"({ "name": "UnitA", "components": [ { "type": "TestSettings", "title": ")" + std::string(700, 'a') +
             R"(" } ] })";
    unitB_ = R"({ "name": "UnitB" })";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before anything reads it.
    std::ofstream(root_ / "remote/units/a.json") << unitA_;
    std::ofstream(root_ / "remote/units/b.json") << unitB_;
    store().SetCacheFolder(root_ / "cache");
    // At 100 bytes per frame the 778-byte file needs eight frames; the default of 64 KB would copy
    // it in one and leave no progress to watch.
    store().SetDownloadChunkBytes(100);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Lists two remote entries with their true sizes and a local one that shares their label, which
  // must not add to the download size. The argument is spliced in after the size of Units/B, so it
  // has to begin with a comma.
  void WriteCatalogue(const std::string& extraB = "") {
    std::ofstream(root_ / "catalogue.json") << R"({ "remote": { "source": "remote" }, "entries": [
      { "address": "Units/A", "file": "units/a.json", "labels": ["Unit", "RemoteContent"],
        "remote": { "size": )" + std::to_string(unitA_.size()) +
                                                   R"( } },
      { "address": "Units/B", "file": "units/b.json", "labels": ["Unit", "RemoteContent"],
        "remote": { "size": )" + std::to_string(unitB_.size()) +
                                                   extraB + R"( } },
      { "address": "Local/Plain", "file": "plain.json", "labels": ["RemoteContent"] } ] })";
    std::ofstream(root_ / "plain.json") << R"({ "name": "Plain" })";
    std::string error;
    ASSERT_TRUE(store().AddCatalogue(root_ / "catalogue.json", &error)) << error;
  }
  // Gives the bytes still to fetch for a label, at the cost of one frame. It uses EXPECT because
  // the fatal ASSERT macros cannot be used in a function that returns a value, and it reads the
  // result before releasing the handle.
  std::int64_t SizeNow(const char* label = "RemoteContent") {
    auto h = store().GetDownloadSizeAsync(label);
    harness_.StepFrame();
    EXPECT_TRUE(h.Succeeded()) << h.error();
    auto size = h.Result();
    h.Release();
    return size;
  }
  ContentStore& store() { return ContentStore::Of(harness_.world()); }

  HeadlessHarness harness_;
  std::filesystem::path root_;
  std::string unitA_, unitB_;
};

TEST_F(RemoteContentTest, DownloadReportsGrowingProgressAndThenLoads) {
  WriteCatalogue();
  const std::int64_t total = std::int64_t(unitA_.size() + unitB_.size());
  EXPECT_EQ(SizeNow(), total);
  // Instantiating a remote entry does not fetch it: until a download has put it in the cache, the
  // request fails.
  auto before = store().InstantiateAsync("Units/A");
  harness_.StepFrame();
  EXPECT_EQ(before.Status(), AsyncOperationStatus::Failed);
  EXPECT_NE(before.error().find("not downloaded"), std::string::npos);

  auto download = store().DownloadDependenciesAsync("RemoteContent");
  std::vector<DownloadStatus> seen;
  std::vector<float> percents;
  while (!download.IsDone()) {
    harness_.StepFrame();
    seen.push_back(download.GetDownloadStatus());
    percents.push_back(download.PercentComplete());
    // Bounds the loop, so a download that never finishes fails the test instead of hanging it.
    ASSERT_LT(seen.size(), 100u);
  }
  ASSERT_TRUE(download.Succeeded()) << download.error();
  EXPECT_GT(seen.size(), 5u);  // a chunk per frame
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i].DownloadedBytes, seen[i - 1].DownloadedBytes);
    EXPECT_GE(percents[i], percents[i - 1]);
    EXPECT_EQ(seen[i].TotalBytes, total);
  }
  EXPECT_EQ(seen.back().DownloadedBytes, total);
  EXPECT_FLOAT_EQ(percents.back(), 1.0f);
  download.Release();

  // Nothing is left to fetch, as both cached files now match their listed sizes: 797 bytes before,
  // 0 after.
  EXPECT_EQ(SizeNow(), 0);
  EXPECT_FALSE(std::filesystem::exists(root_ / "cache/units/a.json.part"));
  auto unit = store().InstantiateAsync("Units/A");
  harness_.StepFrame();
  ASSERT_TRUE(unit.Succeeded()) << unit.error();
  EXPECT_EQ(unit.Result()->name(), "UnitA");
}

TEST_F(RemoteContentTest, NothingToFetchMeansASizeOfZeroAndAnInstantDownload) {
  WriteCatalogue();
  EXPECT_EQ(SizeNow("Unknown label"), 0);
  auto download = store().DownloadDependenciesAsync("Unknown label");
  harness_.StepFrame();
  EXPECT_TRUE(download.Succeeded());
  EXPECT_EQ(download.GetDownloadStatus().TotalBytes, 0);
  // With nothing to fetch, not even the cache folder may be created.
  EXPECT_FALSE(std::filesystem::exists(root_ / "cache"));
}

TEST_F(RemoteContentTest, AFailedFetchLeavesNoPartialFile) {
  WriteCatalogue();
  // The file goes only after the catalogue has listed it, so the entry is known and the failure
  // comes from the fetch itself.
  std::filesystem::remove(root_ / "remote/units/b.json");
  auto download = store().DownloadDependenciesAsync("RemoteContent");
  ASSERT_TRUE(harness_.StepUntil([&] { return download.IsDone(); }, 100));
  EXPECT_EQ(download.Status(), AsyncOperationStatus::Failed);
  EXPECT_NE(download.error().find("units/b.json not found"), std::string::npos) << download.error();
  // What came through stays; what did not is still to fetch.
  EXPECT_EQ(SizeNow(), std::int64_t(unitB_.size()));
  EXPECT_FALSE(std::filesystem::exists(root_ / "cache/units/b.json.part"));
}

TEST_F(RemoteContentTest, ChecksumOrSizeMismatchFailsTheFile) {
  // Only Units/B gets a checksum; Units/A is still judged by its size alone.
  WriteCatalogue(R"(, "md5": "00000000000000000000000000000000")");
  auto download = store().DownloadDependenciesAsync("RemoteContent");
  ASSERT_TRUE(harness_.StepUntil([&] { return download.IsDone(); }, 100));
  EXPECT_EQ(download.Status(), AsyncOperationStatus::Failed);
  EXPECT_NE(download.error().find("checksum mismatch"), std::string::npos) << download.error();
  EXPECT_FALSE(std::filesystem::exists(root_ / "cache/units/b.json"));

  // The remote copy is now 783 bytes while the catalogue goes on listing 778, because the sizes
  // are taken from the strings and not from the files.
  std::ofstream(root_ / "remote/units/a.json") << unitA_ << "extra";
  download.Release();
  store().ClearCatalogue();
  WriteCatalogue();
  // A copy of Units/A with the right size in the cache would count as present, and the longer
  // remote file would not be fetched at all.
  std::filesystem::remove_all(root_ / "cache");
  auto again = store().DownloadDependenciesAsync("RemoteContent");
  ASSERT_TRUE(harness_.StepUntil([&] { return again.IsDone(); }, 100));
  EXPECT_NE(again.error().find("expected " + std::to_string(unitA_.size())), std::string::npos) << again.error();
}

TEST_F(RemoteContentTest, WithoutARemoteSourceTheSizeRequestFails) {
  WriteCatalogue();
  // The catalogue names a remote source itself, so the override has to come after it is added.
  store().SetRemoteSource("");
  auto size = store().GetDownloadSizeAsync("RemoteContent");
  harness_.StepFrame();
  EXPECT_EQ(size.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(AsyncOperationStatusName(size.Status()), "Failed");
}

TEST_F(RemoteContentTest, HttpSourcesGoThroughTheFetcher) {
  WriteCatalogue();
  store().SetRemoteSource("https://cdn.example.test/content");
  std::vector<std::string> urls;
  std::vector<std::function<void(bool, std::string, std::string)>> replies;
  // The fetcher only records the request and keeps the callback, which lets the test decide when
  // each reply arrives and what it says.
  store().SetHttpFetcher([&](const std::string& url, std::function<void(bool, std::string, std::string)> done) {
    urls.push_back(url);
    replies.push_back(std::move(done));
  });
  auto download = store().DownloadDependenciesAsync("RemoteContent");
  harness_.StepFrames(2);
  // Two frames have passed with one request made: the second file is not asked for until the first
  // has been answered.
  ASSERT_EQ(urls.size(), 1u);
  // The URL is the source followed by the entry's file path, not its address.
  EXPECT_EQ(urls[0], "https://cdn.example.test/content/units/a.json");
  replies[0](true, unitA_, "");
  harness_.StepFrames(2);
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(download.GetDownloadStatus().DownloadedBytes, std::int64_t(unitA_.size()));
  replies[1](false, "", "HTTP/1.1 404 Not Found");
  ASSERT_TRUE(harness_.StepUntil([&] { return download.IsDone(); }, 10));
  EXPECT_NE(download.error().find("404"), std::string::npos);
  // The first file was stored before the second failed, so only the 19 bytes of Units/B remain to
  // fetch.
  EXPECT_EQ(SizeNow(), std::int64_t(unitB_.size()));
}

}  // namespace
}  // namespace engine
