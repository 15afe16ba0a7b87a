/*
 * Steps sources through a headless world to check when they stop, and checks mixer parameters
 * directly without a world.
 */
#include "engine/media/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/media/audio_mixer.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

TEST(AudioSourceTest, PlaysForTheClipLengthUnlessLooping) {
  HeadlessHarness h(0.1f);
  auto clip = std::make_shared<AudioClip>("beep", 0.5f);
  for (bool loop : {false, true}) {
    AudioSource* s = Node::Create("S")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(loop);
    s->Play();
    // Four steps of 0.1 s reach at most 0.4 s of the 0.5 s clip, so both variants still play.
    h.StepFrames(4);
    EXPECT_TRUE(s->isPlaying());
    // Two more steps take the plain source to its end, while the looping one wraps.
    h.StepFrames(2);
    EXPECT_EQ(s->isPlaying(), loop) << loop;
  }
}

TEST(AudioSourceTest, NothingPlaysWithoutAClipAndANewClipStopsTheOld) {
  HeadlessHarness h;
  AudioSource* s = Node::Create("S")->AddComponent<AudioSource>();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  s->SetClip(std::make_shared<AudioClip>("a", 1));
  s->Play();
  s->SetClip(std::make_shared<AudioClip>("b", 1));
  EXPECT_FALSE(s->isPlaying());
  s->SetVolume(3);
  EXPECT_EQ(s->volume(), 1);
}

TEST(AudioMixerTest, OnlyExposedParametersExist) {
  AudioMixer mixer;
  mixer.ExposeParameter("masterVol");
  // A start value that differs from the one set shows that GetFloat really wrote it.
  float v = 5;
  EXPECT_TRUE(mixer.SetFloat("masterVol", -6));
  EXPECT_TRUE(mixer.GetFloat("masterVol", v));
  EXPECT_EQ(v, -6);
  // A failed set must not create the parameter, which the read after it confirms.
  EXPECT_FALSE(mixer.SetFloat("musicVol", -6));
  EXPECT_FALSE(mixer.GetFloat("musicVol", v));
  AudioMixerGroup* g = mixer.AddGroup("UI");
  EXPECT_EQ(mixer.FindGroup("UI"), g);
  EXPECT_EQ(g->audioMixer(), &mixer);
}

}  // namespace
}  // namespace engine
