/*
 * Decodes a video on a worker thread and passes RGBA pictures to the caller through a short queue.
 * Run() opens the input and reads packets, Drain() takes frames from the codec, and Push()
 * converts and queues each one, waiting while the queue is full. PresentAt() takes the due
 * pictures, uploads the newest and gives the buffers back for reuse. One mutex guards the queue,
 * spare buffers, state and flags; one condition variable wakes the worker. Restart() empties the
 * queue and sets a flag that makes the worker seek to the start.
 */
#include "engine/mediaio/ffmpeg_video_decoder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/mediaio/ffmpeg_input.h"

namespace engine {

namespace {

class FfmpegVideoStream : public VideoStream {
 public:
  FfmpegVideoStream(std::filesystem::path file, const FfmpegLibrary* library)
      : file_(std::move(file)), library_(library) {
    worker_ = std::thread([this] { Run(); });
  }
  // stop_ is set under the mutex so the worker cannot miss it between testing its wait condition
  // and going to sleep. The join can also wait out an opening in progress, as Run() first looks at
  // stop_ in its decode loop.
  ~FfmpegVideoStream() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  State state() const override {
    std::lock_guard lock(mutex_);
    return state_;
  }
  VideoStreamInfo info() const override {
    std::lock_guard lock(mutex_);
    return info_;
  }
  std::string error() const override {
    std::lock_guard lock(mutex_);
    return error_;
  }
  int picturesShown() const override { return shown_; }

  // Takes every picture due by t but uploads only the last: with pictures at 0.00, 0.04 and 0.08
  // and t = 0.05, the first goes to spare_, the second is uploaded and the third stays queued. The
  // result describes what remains, so it can be Waiting or Ended even when this call uploaded a
  // picture.
  Present PresentAt(double t, RenderTexture& texture) override {
    std::vector<std::uint8_t> due;
    std::size_t dueBytes = 0;
    Present result;
    {
      std::lock_guard lock(mutex_);
      while (!queue_.empty() && queue_.front().time <= t + 1e-6) {
        if (!due.empty()) spare_.push_back(std::move(due));
        due = std::move(queue_.front().rgba);
        dueBytes = queue_.front().bytes;
        queue_.pop_front();
      }
      result = !queue_.empty() ? Present::Shown : ended_ ? Present::Ended : Present::Waiting;
    }
    wake_.notify_all();
    if (!due.empty() && texture.SetPixels(due.data(), dueBytes)) ++shown_;
    if (!due.empty()) {
      std::lock_guard lock(mutex_);
      spare_.push_back(std::move(due));
    }
    return result;
  }

  void Restart() override {
    {
      std::lock_guard lock(mutex_);
      for (auto& p : queue_) spare_.push_back(std::move(p.rgba));
      queue_.clear();
      ended_ = false;
      restart_ = true;
    }
    wake_.notify_all();
  }

 private:
  struct Picture {
    double time;
    std::vector<std::uint8_t> rgba;  // padded: swscale writes whole vector blocks past the end
    std::size_t bytes;               // of the picture itself
  };

  // Before the first picture the message becomes the stream's error. In any other state it is
  // dropped and only ended_ is set, so pictures already queued are still shown.
  void Fail(const std::string& message) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Opening) {
      state_ = State::Failed;
      error_ = message;
    } else {
      // Damage after pictures were shown ends the clip where it broke.
      ended_ = true;
    }
  }

  // Queues one converted picture; false when the stream is stopping or restarting.
  bool Push(const FfmpegLibrary::Functions& ff, double time, AVFrame& frame) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stop_ || restart_ || queue_.size() < FfmpegVideoDecoder::kPicturesAhead; });
    if (stop_ || restart_) return false;
    std::vector<std::uint8_t> rgba;
    if (!spare_.empty()) {
      rgba = std::move(spare_.back());
      spare_.pop_back();
    }
    // Converting without the lock keeps PresentAt() from waiting on it. A restart can arrive
    // meanwhile, hence the second test below: without it an old picture would enter the queue
    // Restart() has just emptied.
    lock.unlock();
    const int w = frame.width, h = frame.height;
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    // Adds one row and 64 bytes: a 640x360 picture of 921600 bytes gets 921600 + 2560 + 64 =
    // 924224. `bytes` keeps the unpadded size for the upload.
    rgba.resize(bytes + std::size_t(w) * 4 + 64);
    scaler_ = ff.sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(frame.format), w, h, AV_PIX_FMT_RGBA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    ff.sws_scale(scaler_, frame.data, frame.linesize, 0, h, planes, strides);
    lock.lock();
    if (stop_ || restart_) return false;
    queue_.push_back({time, std::move(rgba), bytes});
    if (state_ == State::Opening) state_ = State::Ready;
    return true;
  }

  // Decodes what the decoder holds; false on damage.
  bool Drain(FfmpegInput& in, AVFrame* frame, double& lastTime) {
    const FfmpegLibrary::Functions& ff = in.ff();
    AVStream* stream = in.stream();
    const double step = stream->avg_frame_rate.num > 0 ? 1.0 / av_q2d(stream->avg_frame_rate) : 1.0 / 25;
    // Picture times count from the stream's start: with a time base of 1/90000, a start of 126000
    // and a timestamp of 129600, the time is 3600 / 90000 = 0.04 s.
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    while (true) {
      int rc = ff.avcodec_receive_frame(in.codec(), frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        Fail("damaged video data (" + in.ErrorText(rc) + ")");
        return false;
      }
      double time = frame->best_effort_timestamp != AV_NOPTS_VALUE
                        ? double(frame->best_effort_timestamp - start) * av_q2d(stream->time_base)
                        : lastTime + step;
      lastTime = time;
      bool queued = Push(in.ff(), time, *frame);
      ff.av_frame_unref(frame);
      if (!queued) return true;
    }
  }

  void Run() {
    // Waits here, off the main loop, for FFmpeg still opening in the background.
    FfmpegInput in(library_ ? *library_ : FfmpegLibrary::Shared());
    std::string error;
    if (!in.Open(file_, AVMEDIA_TYPE_VIDEO, error)) {
      Fail(error);
      return;
    }
    if (in.codec()->width <= 0 || in.codec()->height <= 0) {
      Fail("'" + file_.string() + "': the video has no picture size");
      return;
    }
    {
      // Filled in before the first Push() can make the state Ready, so a caller that sees Ready
      // also finds the information complete.
      std::lock_guard lock(mutex_);
      info_.width = in.codec()->width;
      info_.height = in.codec()->height;
      info_.length = in.DurationSeconds();
      AVRational rate = in.stream()->avg_frame_rate;
      info_.frameRate = rate.num > 0 ? av_q2d(rate) : 0;
    }
    const FfmpegLibrary::Functions& ff = in.ff();
    AVPacket* packet = ff.av_packet_alloc();
    AVFrame* frame = ff.av_frame_alloc();
    double lastTime = 0;
    while (true) {
      {
        std::unique_lock lock(mutex_);
        if (ended_) wake_.wait(lock, [&] { return stop_ || restart_; });
        if (stop_) break;
        if (restart_) {
          restart_ = false;
          lock.unlock();
          ff.av_seek_frame(in.format(), in.streamIndex(),
                           in.stream()->start_time != AV_NOPTS_VALUE ? in.stream()->start_time : 0,
                           AVSEEK_FLAG_BACKWARD);
          // Discards frames from before the seek and lets the codec take packets again after the
          // null packet that drained it at the end of the file.
          ff.avcodec_flush_buffers(in.codec());
          lastTime = 0;
        }
      }
      int rc = ff.av_read_frame(in.format(), packet);
      bool ok = true;
      if (rc < 0) {
        if (rc != AVERROR_EOF) Fail("unreadable video data (" + in.ErrorText(rc) + ")");
        // The null packet makes the codec release the frames it was still holding back.
        if (ff.avcodec_send_packet(in.codec(), nullptr) >= 0) Drain(in, frame, lastTime);
        std::lock_guard lock(mutex_);
        if (state_ == State::Opening && !restart_) {
          state_ = State::Failed;
          error_ = "'" + file_.string() + "' holds no picture that decodes";
        }
        ended_ = !restart_;
        continue;
      }
      if (packet->stream_index == in.streamIndex()) {
        rc = ff.avcodec_send_packet(in.codec(), packet);
        if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
          Fail("damaged video data (" + in.ErrorText(rc) + ")");
          ok = false;
        }
        if (ok) ok = Drain(in, frame, lastTime);
      }
      ff.av_packet_unref(packet);
      if (!ok) {
        std::lock_guard lock(mutex_);
        ended_ = true;
      }
    }
    ff.av_frame_free(&frame);
    ff.av_packet_free(&packet);
    ff.sws_freeContext(scaler_);
  }

  const std::filesystem::path file_;
  const FfmpegLibrary* const library_;  // null: the process's
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Picture> queue_;
  std::vector<std::vector<std::uint8_t>> spare_;
  VideoStreamInfo info_;
  State state_ = State::Opening;
  std::string error_;
  bool ended_ = false;
  bool restart_ = false;
  bool stop_ = false;
  int shown_ = 0;                 // main loop only
  SwsContext* scaler_ = nullptr;  // decoder thread only
  std::thread worker_;
};

}  // namespace

// Returns at once with the stream still Opening; a file that cannot be opened shows up later
// through state() and error().
std::unique_ptr<VideoStream> FfmpegVideoDecoder::Open(const VideoClip& clip) {
  return std::make_unique<FfmpegVideoStream>(clip.file(), library_);
}

}  // namespace engine
