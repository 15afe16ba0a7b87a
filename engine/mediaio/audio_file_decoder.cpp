/*
 * Decodes a sound file by feeding its audio packets to the FFmpeg decoder and turning each frame
 * that comes back into interleaved floats. Decode() and DecodeLater() both rest on
 * DecodeSamples(): the first runs it at once, the second wraps it in a function that the clip
 * calls when its data is needed. FFmpeg is reached through a table of functions, which the helpers
 * take as a parameter.
 */
#include "engine/mediaio/audio_file_decoder.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/mediaio/ffmpeg_input.h"

namespace engine {

namespace {

// Reads one sample as a float. Planar formats keep a plane per channel, packed ones interleave all
// channels in plane 0. For channel 1 at index 3 in stereo, planar reads plane 1 at 3, and packed
// reads plane 0 at 3 * 2 + 1 = 7.
float SampleAt(const FfmpegLibrary::Functions& ff, const AVFrame& frame, AVSampleFormat format, int channel, int index,
               int channels) {
  const bool planar = ff.av_sample_fmt_is_planar(format);
  const int plane = planar ? channel : 0;
  const int at = planar ? index : index * channels + channel;
  const std::uint8_t* data = frame.extended_data[plane];
  switch (ff.av_get_packed_sample_fmt(format)) {
    // Unsigned 8-bit audio is silent at 128, so 0 maps to -1 and 255 to about 0.992.
    case AV_SAMPLE_FMT_U8: return (float(data[at]) - 128.0f) / 128.0f;
    // Dividing by 32768 maps the lowest value to exactly -1 and the highest to just under 1.
    case AV_SAMPLE_FMT_S16: return float(reinterpret_cast<const std::int16_t*>(data)[at]) / 32768.0f;
    case AV_SAMPLE_FMT_S32: return float(double(reinterpret_cast<const std::int32_t*>(data)[at]) / 2147483648.0);
    // Float formats pass through unscaled and unclamped.
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(data)[at];
    case AV_SAMPLE_FMT_DBL: return float(reinterpret_cast<const double*>(data)[at]);
    default: return 0;
  }
}

// Has to accept the same formats as SampleAt(), which returns 0 for others: a format listed here
// alone would decode to silence instead of an error.
bool Supported(const FfmpegLibrary::Functions& ff, AVSampleFormat format) {
  switch (ff.av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL: return true;
    default: return false;
  }
}

}  // namespace

AudioClipPtr AudioFileDecoder::Decode(const std::filesystem::path& file, const std::string& clipName,
                                      std::string& error, const FfmpegLibrary* library) {
  AudioClip::Samples samples;
  if (!DecodeSamples(file, samples, error, library)) return nullptr;
  return std::make_shared<AudioClip>(clipName, samples.frequency, samples.channels, std::move(samples.data));
}

AudioClipPtr AudioFileDecoder::DecodeLater(const std::filesystem::path& file, const std::string& clipName,
                                           std::function<void(const std::string&)> onError,
                                           const FfmpegLibrary* library) {
  // The function runs after this call has returned, so it owns copies of the path and callback.
  // The library is held as a bare pointer.
  return std::make_shared<AudioClip>(clipName, [file, onError = std::move(onError), library] {
    AudioClip::Samples samples;
    std::string error;
    if (!DecodeSamples(file, samples, error, library)) {
      if (onError) onError(error);
      return AudioClip::Samples{};
    }
    return samples;
  });
}

// Writes to `out` after everything has succeeded, so a failure leaves it as it was and puts the
// reason in `error`.
bool AudioFileDecoder::DecodeSamples(const std::filesystem::path& file, AudioClip::Samples& out, std::string& error,
                                     const FfmpegLibrary* library) {
  FfmpegInput in(library ? *library : FfmpegLibrary::Shared());
  if (!in.Open(file, AVMEDIA_TYPE_AUDIO, error)) return false;
  const FfmpegLibrary::Functions& ff = in.ff();
  AVCodecContext* codec = in.codec();
  const int channels = codec->ch_layout.nb_channels;
  // Both values are needed later: the channel count for sample positions, the rate for the clip's
  // timing.
  if (channels <= 0 || codec->sample_rate <= 0) {
    error = "'" + file.string() + "': no channel layout or sample rate";
    return false;
  }
  std::vector<float> data;
  AVPacket* packet = ff.av_packet_alloc();
  AVFrame* frame = ff.av_frame_alloc();
  // Takes out all frames the decoder has ready, since one packet may yield none or several. EAGAIN
  // means it wants more input and EOF that it is finished; both count as success.
  auto drain = [&]() -> bool {
    while (true) {
      int rc = ff.avcodec_receive_frame(codec, frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        error = "'" + file.string() + "': damaged audio data (" + in.ErrorText(rc) + ")";
        return false;
      }
      auto format = static_cast<AVSampleFormat>(frame->format);
      if (!Supported(ff, format)) {
        error = "'" + file.string() + "': unsupported sample format " + ff.av_get_sample_fmt_name(format);
        return false;
      }
      // Time is the outer loop and channel the inner one, so planar input also ends up
      // interleaved: left 0, right 0, left 1, right 1.
      for (int i = 0; i < frame->nb_samples; ++i)
        for (int c = 0; c < channels; ++c) data.push_back(SampleAt(ff, *frame, format, c, i, channels));
      ff.av_frame_unref(frame);
    }
  };
  bool ok = true;
  while (ok) {
    int rc = ff.av_read_frame(in.format(), packet);
    if (rc == AVERROR_EOF) break;
    if (rc < 0) {
      error = "'" + file.string() + "': unreadable data (" + in.ErrorText(rc) + ")";
      ok = false;
      break;
    }
    // Packets of other streams, such as cover art, are passed over but still unreferenced below.
    if (packet->stream_index == in.streamIndex()) {
      rc = ff.avcodec_send_packet(codec, packet);
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        error = "'" + file.string() + "': damaged audio data (" + in.ErrorText(rc) + ")";
        ok = false;
      }
      ok = ok && drain();
    }
    ff.av_packet_unref(packet);
  }
  // A null packet tells the decoder that the input has ended, so it hands over frames it was still
  // holding. Without it the end of the sound could be missing.
  if (ok && ff.avcodec_send_packet(codec, nullptr) >= 0) ok = drain();
  // Errors in the loop clear `ok` instead of returning, so they too pass through these two frees.
  ff.av_frame_free(&frame);
  ff.av_packet_free(&packet);
  if (!ok) return false;
  if (data.empty()) {
    error = "'" + file.string() + "' holds no audio samples";
    return false;
  }
  out.frequency = codec->sample_rate;
  out.channels = channels;
  out.data = std::move(data);
  return true;
}

}  // namespace engine
