/*
 * Moves a player from unprepared through preparing to prepared and playing, with Update() driving
 * both the wait and the play time. Whether stream_ is set picks the path: with a stream, the
 * decoder's state ends the preparation and its pictures can hold the clock; without one, a frame
 * count and the clock alone decide. Play() on an unprepared player leaves a request that
 * CompletePreparation() carries out. Stop() is the shared way back to unprepared, used for a new
 * clip and for failures too.
 */
#include "engine/media/video_player.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/media/video_decoders.h"

namespace engine {

void VideoPlayer::SetClip(VideoClipPtr clip) {
  Stop();
  clip_ = std::move(clip);
}

double VideoPlayer::length() const {
  // The stream's length is used once prepared; before that the clip's own hint answers.
  if (stream_ && prepared_) return stream_->info().length;
  return clip_ ? clip_->length() : 0.0;
}

void VideoPlayer::Prepare() {
  if (!clip_ || prepared_ || preparing_) return;
  preparing_ = true;
  prepareLeft_ = prepareFrames;
  VideoDecoders* decoders = clip_->file().empty() ? nullptr : VideoDecoders::Current();
  if (decoders && decoders->decoder()) stream_ = decoders->decoder()->Open(*clip_);
}

void VideoPlayer::CompletePreparation() {
  if (!preparing_ || !clip_) return;
  // The state and texture are settled before prepareCompleted is raised, so a subscriber already
  // sees a prepared player and may call Play() itself; the later Play() then returns early.
  preparing_ = false;
  prepared_ = true;
  if (stream_) {
    VideoStreamInfo info = stream_->info();
    texture_ = std::make_shared<RenderTexture>(info.width, info.height, 0);
    stream_->PresentAt(0, *texture_);
  } else {
    texture_ = std::make_shared<RenderTexture>(clip_->width(), clip_->height(), 0);
  }
  prepareCompleted.Invoke(*this);
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    Play();
  }
}

void VideoPlayer::Play() {
  if (!clip_) return;
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  if (playing_) return;
  playing_ = true;
  // Update() skips this frame, so the time that passed before the start is not counted as play
  // time.
  playFrame_ = Time::frameCount();
  started.Invoke(*this);
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  playing_ = false;
  preparing_ = false;
  prepared_ = false;
  playWhenPrepared_ = false;
  time_ = 0;
  waited_ = 0;
  stream_.reset();
  // Others may still hold the shared texture, so its pixels are freed explicitly; dropping this
  // reference alone would leave them alive.
  if (texture_) texture_->Release();
  texture_.reset();
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
  if (track == 0) audioTarget_ = Weak<AudioSource>(source);
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const { return track == 0 ? audioTarget_.Get() : nullptr; }

void VideoPlayer::ReportError(const std::string& message) { errorReceived.Invoke(*this, message); }

void VideoPlayer::Fail(const std::string& message) {
  // Stopping comes first, so error subscribers find the player unprepared and may set another
  // clip.
  Stop();
  ReportError(message);
}

void VideoPlayer::UpdatePreparingStream() {
  switch (stream_->state()) {
    case VideoStream::State::Opening: return;
    case VideoStream::State::Ready: CompletePreparation(); return;
    case VideoStream::State::Failed: Fail(clip_->name() + ": " + stream_->error()); return;
  }
}

void VideoPlayer::AdvanceStream(double dt) {
  double next = time_ + dt;
  double end = length();
  // The request is capped at the clip's end. With length 2, time 1.9 and a step of 0.25 it asks
  // for the picture at 2, and the clock moves on to 2.15 even if that picture is still waiting, so
  // Update() can finish the clip.
  VideoStream::Present shown = stream_->PresentAt(std::min(next, end), *texture_);
  if (shown == VideoStream::Present::Waiting && next < end) {
    // Hold the clock on the picture that is up until the one due is decoded.
    waited_ += dt;
    // Waits add up across frames and go back to zero as soon as the clock moves. Fail() drops the
    // stream, which Update() checks for after this call.
    if (waited_ > kStallSeconds) Fail(clip_->name() + ": the decoder stalled");
    return;
  }
  waited_ = 0;
  time_ = next;
}

void VideoPlayer::Update() {
  if (preparing_) {
    if (stream_) {
      UpdatePreparingStream();
    } else if (prepareLeft_ >= 0 && --prepareLeft_ <= 0) {
      CompletePreparation();
    }
    return;
  }
  if (!playing_ || !clip_ || playFrame_ == Time::frameCount()) return;
  double dt = Time::unscaledDeltaTime();
  if (stream_) {
    AdvanceStream(dt);
    if (!stream_) return;  // failed
  } else {
    time_ += dt;
  }
  double end = length();
  // The small margin absorbs rounding in the summed steps: ten additions of 0.1 give slightly less
  // than 1.
  if (time_ + 1e-9 < end) return;
  // A clip of zero length ends even when looping, since fmod by zero gives no usable time.
  if (looping_ && end > 0) {
    // Overshoot carries into the next round: 2.1 in a clip of length 2 continues at 0.1.
    time_ = std::fmod(time_, end);
    if (stream_) stream_->Restart();
    loopPointReached.Invoke(*this);
  } else {
    time_ = end;
    playing_ = false;
    loopPointReached.Invoke(*this);
  }
}

}  // namespace engine
