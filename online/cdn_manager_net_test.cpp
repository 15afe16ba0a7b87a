// The content-delivery cache against the HTTPS test server and a real cache folder:
// hits, the lifetime edge with an injected clock, refused names, failed downloads and
// failed deliveries that must write nothing, and cleaning.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/node.h"
#include "engine/testing/log_capture.h"
#include "engine/ui/image.h"
#include "online/cdn_manager.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The server sends this picture through body_base64, and the picture tests expect a sprite 16
// pixels wide from it. kPng8 plays the opposite part: it arrives with a normal reply but has to
// count as a failed delivery.
const char* kPng16 = "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAAAAAA";
const char* kPng8 = "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAYAAAAAAAAA";

// Each test gets its own cache folder and a clock that stands still, so a file's age depends on
// what Age sets and not on how long the run takes.
class CDNManagerNetTest : public testing_env::OnlineNetTest {
 protected:
  // The base set-up comes first because Serve and the server address below depend on it.
  void SetUp() override {
    OnlineNetTest::SetUp();
    // The process id and the test name keep parallel runs and neighbouring tests out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("skv-cdn-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Each raw literal before a picture ends with the opening JSON quote, and the next one begins
    // with the closing quote, so the base64 text lands between them unchanged.
    Serve(std::string(R"(
      {"method": "GET", "path": "/skarnvald/notes/a.txt", "body": "hello cdn"},
      {"method": "GET", "path": "/skarnvald/pic.png", "body_base64": ")") +
          kPng16 + R"("},
      {"method": "GET", "path": "/skarnvald/unknown.png", "body_base64": ")" +
          kPng8 + R"("},
      {"method": "GET", "path": "/skarnvald/missing.txt", "status": 404, "body": "no"})");
    engine::Node* node = engine::Node::Create("CDNManager");
    cdn = node->AddComponent<CDNManager>();
    // The base ends in a slash, so "notes/a.txt" is expected on the server as
    // "/skarnvald/notes/a.txt", the path the tests count.
    cdn->CDNCallurl = server.HttpUrl("/skarnvald/", test_server::Endpoint::Tls);
    cdn->persistentDataPath = dir;
    // The hook reads the member at each call, so a test that moves the clock is seen at once.
    cdn->now = [this] { return clock; };
    clock = CDNManager::Clock::now();
  }
  void TearDown() override {
    fs::remove_all(dir);
    OnlineNetTest::TearDown();
  }

  // One request's result. On success, error and code keep their defaults, and on failure the text
  // stays empty.
  struct Outcome {
    bool done = false;
    std::string text;
    std::string error;
    std::int64_t code = 0;
  };
  // Turns the asynchronous request into a plain call by running the loop until either handler
  // reports. Cache hits and refused names must also end in one of the handlers, otherwise the wait
  // fails the test.
  Outcome Fetch(const std::string& file, bool cache = true) {
    Outcome out;
    cdn->GetString(file, cache)
        ->OnSuccess(std::function<void(const std::string&)>([&](const std::string& t) {
          out.text = t;
          out.done = true;
        }))
        .OnFail([&](const std::string& e, std::int64_t c) {
          out.error = e;
          out.code = c;
          out.done = true;
        });
    EXPECT_TRUE(RunUntil([&] { return out.done; }));
    return out;
  }
  // Moves the file's write time `age` into the past of the injected clock.
  void Age(const std::string& file, std::chrono::minutes age) {
    fs::path p = cdn->GetCachePath(file);
    // File write times use the file clock, so the injected system time is converted before it is
    // set.
    auto written = std::chrono::file_clock::from_sys(clock - age);
    fs::last_write_time(p, written);
  }
  // The count runs from the start of the test and is not reset between fetches, so the
  // expectations compare running totals.
  std::size_t Downloads(const std::string& path) { return RequestsTo(path).size(); }

  fs::path dir;
  CDNManager* cdn = nullptr;
  CDNManager::Clock::time_point clock;
};

// The lifetime is 2160 minutes, or 36 hours, and the edge belongs to the expired side: 2159 is
// still a hit and 2160 downloads again.
TEST_F(CDNManagerNetTest, ACachedFileIsServedUntilItsLifetimeEnds) {
  EXPECT_EQ(Fetch("notes/a.txt").text, "hello cdn");
  EXPECT_EQ(Downloads("/skarnvald/notes/a.txt"), 1u);
  ASSERT_TRUE(fs::exists(dir / "cache/notes/a.txt"));

  EXPECT_EQ(Fetch("notes/a.txt").text, "hello cdn");
  EXPECT_EQ(Downloads("/skarnvald/notes/a.txt"), 1u) << "a fresh file comes from the cache";

  Age("notes/a.txt", 2159min);
  EXPECT_EQ(Fetch("notes/a.txt").text, "hello cdn");
  EXPECT_EQ(Downloads("/skarnvald/notes/a.txt"), 1u) << "2159 minutes is still fresh";

  Age("notes/a.txt", 2160min);
  EXPECT_TRUE(cdn->IsCacheFileExpired(cdn->GetCachePath("notes/a.txt")));
  EXPECT_EQ(Fetch("notes/a.txt").text, "hello cdn");
  EXPECT_EQ(Downloads("/skarnvald/notes/a.txt"), 2u) << "2160 minutes is expired";
  // The new copy carries the real write time, which is no earlier than the clock fixed in SetUp,
  // so its age is about zero.
  EXPECT_FALSE(cdn->IsCacheFileExpired(cdn->GetCachePath("notes/a.txt"))) << "saved anew";

  // The file was saved a moment ago and is still fresh, so only the flag can explain the third
  // download.
  Fetch("notes/a.txt", false);
  EXPECT_EQ(Downloads("/skarnvald/notes/a.txt"), 3u) << "without the cache flag it always downloads";
}

TEST_F(CDNManagerNetTest, NamesThatLeaveTheCacheFolderAreRefusedWithoutADownload) {
  // SetUp only removes the folder. The secret lies directly in it, one level above "cache",
  // exactly where "../secret.txt" and "notes/../../secret.txt" would lead.
  fs::create_directories(dir);
  std::ofstream(dir / "secret.txt") << "keep out";
  // The list covers a direct climb, a climb hidden behind a subfolder, an absolute path,
  // backslashes with and without a climb, and the empty name.
  for (std::string name :
       {"../secret.txt", "notes/../../secret.txt", "/etc/passwd", "..\\secret.txt", "a\\b.txt", ""}) {
    SCOPED_TRACE(name);
    Outcome out = Fetch(name);
    EXPECT_TRUE(out.text.empty());
    EXPECT_EQ(out.error, "Refused file name");
    // An empty path is how GetCachePath reports a refusal. Saving and loading are tried directly
    // as well, because callers can reach them without going through a fetch.
    EXPECT_TRUE(cdn->GetCachePath(name).empty());
    EXPECT_FALSE(cdn->SaveToCache(name, "overwritten"));
    EXPECT_FALSE(cdn->LoadFromCache(name).has_value());
  }
  // This counts requests to any path, so a name rewritten into some other address would show up
  // too.
  EXPECT_EQ(server.HttpRequests().size(), 0u);
  // Reading the file back proves that none of the SaveToCache calls put "overwritten" into it.
  std::ifstream in(dir / "secret.txt");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "keep out");
}

TEST_F(CDNManagerNetTest, FailedDownloadsAndFailedDeliveriesWriteNothing) {
  Outcome missing = Fetch("missing.txt");
  EXPECT_EQ(missing.code, 404);
  EXPECT_FALSE(fs::exists(dir / "cache/missing.txt"));

  // A sprite asked of bytes that are no picture.
  bool failed = false;
  std::string error;
  // The download itself succeeds with "hello cdn" and only the decoding fails, which is why the
  // failure handler sees code 200.
  cdn->GetSprite("notes/a.txt")
      ->OnSuccess(std::function<void(const CDNManager::Sprite&)>([](const CDNManager::Sprite&) {}))
      .OnFail([&](const std::string& e, std::int64_t code) {
        failed = true;
        error = e;
        EXPECT_EQ(code, 200);
      });
  ASSERT_TRUE(RunUntil([&] { return failed; }));
  EXPECT_EQ(error, "Call Success Error\n");
  EXPECT_FALSE(fs::exists(dir / "cache/notes/a.txt"));

  // The 8 x 8 placeholder counts as no picture either.
  bool placeholderFailed = false;
  cdn->GetTexture("unknown.png")
      ->OnSuccess(std::function<void(const CDNManager::Texture2D&)>([](const CDNManager::Texture2D&) {}))
      .OnFail([&](const std::string&, std::int64_t) { placeholderFailed = true; });
  ASSERT_TRUE(RunUntil([&] { return placeholderFailed; }));
  EXPECT_FALSE(fs::exists(dir / "cache/unknown.png"));

  // A handler that throws fails the delivery.
  bool thrown = false;
  // The text is good and reaches the handler, so the exception alone causes the failure. The rfind
  // at position 0 tests for a prefix, since the exception's own text may follow it.
  cdn->GetString("notes/a.txt")
      ->OnSuccess(std::function<void(const std::string&)>([](const std::string&) { throw std::runtime_error("boom"); }))
      .OnFail([&](const std::string& e, std::int64_t) { thrown = e.rfind("Call Success Exception\n", 0) == 0; });
  ASSERT_TRUE(RunUntil([&] { return thrown; }));
  EXPECT_FALSE(fs::exists(dir / "cache/notes/a.txt"));
}

TEST_F(CDNManagerNetTest, APictureReachesItsImageAndItsSpriteHandlers) {
  engine::Image* image = engine::Node::Create("Target")->AddComponent<engine::Image>();
  bool got = false;
  cdn->SetImageSprite("pic.png", image)
      ->OnSuccess(std::function<void(const CDNManager::Sprite&)>([&](const CDNManager::Sprite& s) {
        got = true;
        EXPECT_EQ(s.texture.info.width, 16);
        EXPECT_EQ(s.pixelsPerUnit, 100);
        EXPECT_EQ(s.pivotX, 0.5f);
      }));
  ASSERT_TRUE(RunUntil([&] { return got; }));
  // The image holds a name made of "cdn:" and the file name, not a path into the cache folder.
  EXPECT_EQ(image->sprite(), "cdn:pic.png");
  EXPECT_TRUE(fs::exists(dir / "cache/pic.png"));
}

TEST_F(CDNManagerNetTest, ACachedPictureThatDoesNotDecodeIsEvictedAndFetchedOnce) {
  // A cache file damaged on the device (cut short by a crash of an older writer).
  fs::create_directories(dir / "cache");
  // The hex escape ends at P, which is no hex digit, so the file starts like a PNG and then breaks
  // off. It is newly written and therefore fresh, so expiry cannot be what causes the download.
  std::ofstream(dir / "cache/pic.png", std::ios::binary) << "\x89PNG-broken";
  engine::LogCapture log;
  bool got = false;
  int width = 0;
  cdn->GetSprite("pic.png")->OnSuccess(std::function<void(const CDNManager::Sprite&)>([&](const CDNManager::Sprite& s) {
    got = true;
    width = s.texture.info.width;
  }));
  ASSERT_TRUE(RunUntil([&] { return got; }));
  EXPECT_EQ(width, 16);
  // The damaged copy leads to exactly one download, whose result goes to the handler that was
  // already waiting.
  EXPECT_EQ(Downloads("/skarnvald/pic.png"), 1u);
  EXPECT_TRUE(log.Contains("does not decode"));
  // The good copy replaced the damaged one: the next request is a cache hit.
  bool again = false;
  cdn->GetSprite("pic.png")->OnSuccess(
      std::function<void(const CDNManager::Sprite&)>([&](const CDNManager::Sprite&) { again = true; }));
  ASSERT_TRUE(RunUntil([&] { return again; }));
  EXPECT_EQ(Downloads("/skarnvald/pic.png"), 1u);
}

// Here the replacement is the 8 x 8 placeholder, so both the cached and the downloaded bytes fail.
// The request must end there and not start another round.
TEST_F(CDNManagerNetTest, ADamagedCacheFileWhoseDownloadAlsoFailsIsAskedForOnlyOnce) {
  fs::create_directories(dir / "cache");
  std::ofstream(dir / "cache/unknown.png", std::ios::binary) << "junk";
  bool failed = false;
  cdn->GetTexture("unknown.png")
      ->OnSuccess(std::function<void(const CDNManager::Texture2D&)>([](const CDNManager::Texture2D&) {}))
      .OnFail([&](const std::string&, std::int64_t) { failed = true; });
  ASSERT_TRUE(RunUntil([&] { return failed; }));
  // Running on after the failure gives a second download the chance to appear before the count is
  // checked.
  RunUntilIdle();
  EXPECT_EQ(Downloads("/skarnvald/unknown.png"), 1u);
  EXPECT_FALSE(fs::exists(dir / "cache/unknown.png"));
}

TEST_F(CDNManagerNetTest, CleaningKeepsFreshFilesAndClearingRemovesEverything) {
  ASSERT_TRUE(cdn->SaveToCache("fresh.txt", "f"));
  ASSERT_TRUE(cdn->SaveToCache("old/one.txt", "o"));
  ASSERT_TRUE(cdn->SaveToCache("mixed/old.txt", "o"));
  ASSERT_TRUE(cdn->SaveToCache("mixed/fresh.txt", "f"));
  // One file is far past the lifetime and the other exactly on its edge. Both must go, while
  // "mixed" stays because it still holds a fresh file.
  Age("old/one.txt", 3000min);
  Age("mixed/old.txt", 2160min);
  cdn->CleanCache();
  EXPECT_TRUE(fs::exists(dir / "cache/fresh.txt"));
  EXPECT_FALSE(fs::exists(dir / "cache/old")) << "a folder emptied by cleaning goes too";
  EXPECT_FALSE(fs::exists(dir / "cache/mixed/old.txt"));
  EXPECT_TRUE(fs::exists(dir / "cache/mixed/fresh.txt"));
  cdn->ClearCache();
  // is_empty throws for a missing path, so this also requires that clearing leaves the cache
  // folder itself in place.
  EXPECT_TRUE(fs::is_empty(dir / "cache"));
}

}  // namespace
}  // namespace Skarnvald
