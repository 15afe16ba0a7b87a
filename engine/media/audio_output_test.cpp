#include "engine/media/audio_output.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/media/audio_mixer.h"
#include "engine/media/audio_source.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

// The mixer layout the game uses: Music and Effects under Master, UI under Effects.
struct Mixer {
  AudioMixer mixer;
  AudioMixerGroup* master;
  AudioMixerGroup* music;
  AudioMixerGroup* effects;
  AudioMixerGroup* ui;
  Mixer() {
    for (const char* p : {"masterVol", "musicVol", "effectsVol"}) mixer.ExposeParameter(p, 0);
    master = mixer.AddGroup("Master", nullptr, "masterVol");
    music = mixer.AddGroup("Music", master, "musicVol");
    effects = mixer.AddGroup("Effects", master, "effectsVol");
    ui = mixer.AddGroup("UI", effects);
  }
};

AudioSource* Source(AudioMixerGroup* group, float volume) {
  AudioSource* s = Node::Create("S")->AddComponent<AudioSource>();
  s->SetOutputAudioMixerGroup(group);
  s->SetVolume(volume);
  s->SetClip(std::make_shared<AudioClip>("c", 1.0f));
  return s;
}

TEST(AudioMixerChainTest, EachGroupLevelScalesWhatFeedsItAndNothingElse) {
  HeadlessHarness h;
  Mixer m;
  AudioSource* music = Source(m.music, 0.8f);
  AudioSource* ui = Source(m.ui, 0.5f);
  struct Case {
    float master, musicVol, effects;
    float musicGain, uiGain;
  } cases[] = {
      {0, 0, 0, 0.8f, 0.5f},
      {-80, 0, 0, 0, 0},                     // master at its floor silences everything
      {0, -80, 0, 0, 0.5f},                  // music muted leaves the effects at full gain
      {0, 0, -80, 0.8f, 0},                  // and the other way round
      {-6.0206f, -6.0206f, 0, 0.2f, 0.25f},  // halves multiply along the chain
      {-100, 0, 0, 0, 0},                    // below the floor is silence too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.musicVol << " " << c.effects);
    m.mixer.SetFloat("masterVol", c.master);
    m.mixer.SetFloat("musicVol", c.musicVol);
    m.mixer.SetFloat("effectsVol", c.effects);
    EXPECT_NEAR(music->effectiveGain(), c.musicGain, 1e-4);
    EXPECT_NEAR(ui->effectiveGain(), c.uiGain, 1e-4);
  }
  m.mixer.SetFloat("masterVol", 0);
  ui->SetMute(true);
  EXPECT_EQ(ui->effectiveGain(), 0);
  EXPECT_NEAR(Source(nullptr, 0.3f)->effectiveGain(), 0.3f, 1e-6);  // no group: the volume as it is
}

TEST(AudioMixerChainTest, DecibelRules) {
  struct Case {
    float gain, dB;
  } cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.25f, -12.0412f}, {0, -80}, {-1, -80}, {1e-9f, -80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    EXPECT_NEAR(AudioMixer::LinearToDecibel(c.gain), c.dB, 1e-3);
    EXPECT_NEAR(AudioMixer::DecibelToLinear(c.dB), std::max(c.gain, 0.0f) < 1e-4f ? 0.0f : c.gain, 1e-4);
  }
}

TEST(AudioOutputTest, TheNullDeviceRecordsStartsAndFollowsStopsEndsAndDestruction) {
  HeadlessHarness h(0.1f);
  Mixer m;
  AudioOutput& out = AudioOutput::Of(h.world());
  NullAudioDevice* device = out.nullDevice();
  ASSERT_NE(device, nullptr);
  AudioSource* a = Source(m.ui, 0.5f);
  AudioSource* b = Source(m.music, 1.0f);
  b->SetLoop(true);
  b->SetPitch(1.1f);
  h.StepFrame();
  a->Play();
  b->Play();
  ASSERT_EQ(device->played().size(), 2u);
  EXPECT_EQ(device->played()[0].clip, "c");
  EXPECT_FLOAT_EQ(device->played()[0].gain, 0.5f);
  EXPECT_TRUE(device->played()[1].loop);
  EXPECT_FLOAT_EQ(device->played()[1].pitch, 1.1f);
  EXPECT_EQ(device->soundingCount(), 2);

  // A one-second clip ends by itself; the looping one goes on until its node goes.
  h.StepSeconds(1.2);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(device->soundingCount(), 1);
  EXPECT_EQ(out.soundingCount(), 1);
  // A level change while it plays reaches the device once, at the end of the frame.
  int changes = device->gainChanges();
  m.mixer.SetFloat("musicVol", -6);
  h.StepFrames(3);
  EXPECT_EQ(device->gainChanges(), changes + 1);
  b->node()->SetActive(false);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(device->soundingCount(), 0);
  b->node()->SetActive(true);
  b->Play();
  Destroy(b->node());
  h.StepFrame();
  EXPECT_EQ(device->soundingCount(), 0);
  EXPECT_EQ(out.soundingCount(), 0);
}

}  // namespace
}  // namespace engine
