#include "engine/mediaio/ffmpeg_library.h"

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <dlfcn.h>

#include "engine/core/log.h"

namespace engine {

namespace {

struct Library {
  const char* file;
  unsigned major;  // the headers'
  unsigned (*version)(const FfmpegLibrary::Functions&);
};

// In load order: each one's dependencies come before it.
const Library kLibraries[] = {
    {"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), LIBAVUTIL_VERSION_MAJOR,
     [](const FfmpegLibrary::Functions& f) { return f.avutil_version(); }},
    {"libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), LIBAVCODEC_VERSION_MAJOR,
     [](const FfmpegLibrary::Functions& f) { return f.avcodec_version(); }},
    {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), LIBAVFORMAT_VERSION_MAJOR,
     [](const FfmpegLibrary::Functions& f) { return f.avformat_version(); }},
    {"libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), LIBSWSCALE_VERSION_MAJOR,
     [](const FfmpegLibrary::Functions& f) { return f.swscale_version(); }},
};

const char kAdvice[] =
    "; install FFmpeg's runtime libraries (Debian: libavformat59 libavcodec59 libswscale6 libavutil57) or point "
    "SKV_FFMPEG_DIR at a folder holding them";

// The process's libraries. Never destroyed: decoder threads may still read the table
// while the process ends, and the libraries stay loaded anyway. The worker is joined at
// exit so no dlopen is left running while the process tears down.
struct SharedState {
  std::mutex mutex;
  std::condition_variable opened;
  const FfmpegLibrary* library = nullptr;
  bool started = false;
  bool failureLogged = false;
  std::thread worker;
  ~SharedState() {
    if (worker.joinable()) worker.join();
  }
};

SharedState& State() {
  static SharedState state;
  return state;
}

std::filesystem::path SettingFolder() {
  const char* dir = std::getenv("SKV_FFMPEG_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path();
}

const FfmpegLibrary* OpenShared() {
  auto* library = new FfmpegLibrary(SettingFolder());
  // FFmpeg's own notes (timestamps of trimmed Vorbis blocks, recovered damage) would go
  // to stderr; the decoders report failures themselves.
  if (library->ok()) library->fn().av_log_set_level(AV_LOG_FATAL);
  return library;
}

void Publish(SharedState& s, const FfmpegLibrary* library) {
  {
    std::lock_guard lock(s.mutex);
    s.library = library;
  }
  s.opened.notify_all();
}

}  // namespace

FfmpegLibrary::FfmpegLibrary(const std::filesystem::path& folder) { ok_ = Open(folder); }

FfmpegLibrary::~FfmpegLibrary() {
  for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
}

std::vector<std::string> FfmpegLibrary::FileNames() {
  std::vector<std::string> names;
  for (const Library& l : kLibraries) names.emplace_back(l.file);
  return names;
}

bool FfmpegLibrary::Open(const std::filesystem::path& folder) {
  const std::string where = folder.empty() ? std::string("the system's library path") : "'" + folder.string() + "'";
  for (const Library& l : kLibraries) {
    const std::string path = folder.empty() ? std::string(l.file) : (folder / l.file).string();
    // Never unmapped: what the libraries set up when loaded stays theirs (and reachable
    // for the leak checker) after the last handle is closed.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
      const char* why = dlerror();
      error_ = std::string("FFmpeg library ") + l.file + " could not be opened from " + where + " (" +
               (why ? why : "unknown reason") + ")";
      return false;
    }
    handles_.push_back(handle);
  }
  // Each function from its own library, so a missing one names the library it is missing from.
  auto resolve = [&](void* handle, const char* file, const char* name, auto& slot) {
    if (!slot) slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
    if (!slot && error_.empty()) error_ = std::string("FFmpeg library ") + file + " has no function " + name;
  };
#define SKV_FFMPEG_RESOLVE(name) resolve(handles_[index], kLibraries[index].file, #name, fn_.name);
  std::size_t index = 0;
  SKV_FFMPEG_AVUTIL_FUNCTIONS(SKV_FFMPEG_RESOLVE)
  index = 1;
  SKV_FFMPEG_AVCODEC_FUNCTIONS(SKV_FFMPEG_RESOLVE)
  index = 2;
  SKV_FFMPEG_AVFORMAT_FUNCTIONS(SKV_FFMPEG_RESOLVE)
  index = 3;
  SKV_FFMPEG_SWSCALE_FUNCTIONS(SKV_FFMPEG_RESOLVE)
#undef SKV_FFMPEG_RESOLVE
  if (!error_.empty()) return false;
  // The structures the decoders read are laid out as the headers say only for the same
  // major version.
  for (const Library& l : kLibraries) {
    const unsigned major = AV_VERSION_MAJOR(l.version(fn_));
    if (major != l.major) {
      error_ = std::string("FFmpeg library ") + l.file + " reports major version " + std::to_string(major) +
               ", this build needs " + std::to_string(l.major);
      return false;
    }
  }
  return true;
}

const FfmpegLibrary& FfmpegLibrary::Shared() {
  SharedState& s = State();
  std::unique_lock lock(s.mutex);
  if (!s.started) {
    s.started = true;
    lock.unlock();
    Publish(s, OpenShared());
    lock.lock();
  }
  s.opened.wait(lock, [&] { return s.library != nullptr; });
  if (!s.library->ok() && !s.failureLogged) {
    s.failureLogged = true;
    Log::Error(s.library->error() + ": videos and sounds are not decoded" + kAdvice);
  }
  return *s.library;
}

void FfmpegLibrary::OpenInBackground() {
  SharedState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.started) return;
  s.started = true;
  s.worker = std::thread([&s] { Publish(s, OpenShared()); });
}

}  // namespace engine
