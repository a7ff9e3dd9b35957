// Cut-scene sequences: signals fired once per play however time moves, activation tracks, and the end of a play.
#include "platform/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

using platform::Component;
using platform::Object;
using platform::SequencePlayer;
using platform::SequenceWrap;
using platform::Timeline;

namespace {

class Director : public Component {
 public:
  std::vector<std::string> got;
  void Intro() { got.push_back("Intro"); }
  void Shake() { got.push_back("Shake"); }
  void Boom() { got.push_back("Boom"); }
  void End() { got.push_back("End"); }
  PLATFORM_METHODS(Director, Component, {"Intro", &Director::Intro}, {"Shake", &Director::Shake},
                   {"Boom", &Director::Boom}, {"End", &Director::End})
};

using V = std::vector<std::string>;

class Sequences : public testing_support::EngineTest {
 protected:
  Sequences() {
    actor.SetActive(false);
    // Out of order on purpose: firing follows time, not the authored order.
    player.timeline = {3,
                       {{1.5f, "Boom", {}}, {0, "Intro", {}}, {1, "Shake", {}}, {3, "End", {}}},
                       {{&actor, 1, 2}, {&banner, 2, 3}}};
  }
  Object& obj = engine.CreateObject("cutscene");
  Director& director = obj.AddComponent<Director>();
  SequencePlayer& player = obj.AddComponent<SequencePlayer>();
  Object& actor = engine.CreateObject("actor");
  Object& banner = engine.CreateObject("banner");
};

TEST_F(Sequences, SignalsFireOncePerPlayInTimeOrderWhateverTheJump) {
  player.Play();
  EXPECT_TRUE(director.got.empty());  // signals at 0 wait for the first frame
  engine.Step();
  EXPECT_EQ(director.got, (V{"Intro"}));

  player.SetTime(2);
  EXPECT_EQ(director.got, (V{"Intro", "Shake", "Boom"}));
  player.SetTime(0.5f);
  player.SetTime(2);
  engine.Step();
  EXPECT_EQ(director.got, (V{"Intro", "Shake", "Boom"}));

  engine.StepSeconds(1.1);
  EXPECT_EQ(director.got, (V{"Intro", "Shake", "Boom", "End"}));
  EXPECT_FALSE(player.isPlaying());

  director.got.clear();
  player.Play();
  engine.time().SetTimeScale(120);  // one frame of 2 s
  engine.Step();
  EXPECT_EQ(director.got, (V{"Intro", "Shake", "Boom"}));
}

TEST_F(Sequences, ActivationTracksFollowTimeAndAreRestoredOnStop) {
  player.wrap = SequenceWrap::Hold;
  player.Play();
  EXPECT_FALSE(actor.activeSelf());
  EXPECT_FALSE(banner.activeSelf());  // its track starts at 2

  player.SetTime(1.2f);
  EXPECT_TRUE(actor.activeSelf());
  engine.StepSeconds(0.75);  // 1.95
  EXPECT_TRUE(actor.activeSelf());
  engine.StepSeconds(0.1);
  EXPECT_FALSE(actor.activeSelf());
  EXPECT_TRUE(banner.activeSelf());

  engine.StepSeconds(2);  // held at the end: a track that runs to the end stays on
  EXPECT_TRUE(player.isPlaying());
  EXPECT_FLOAT_EQ(player.time(), 3);
  EXPECT_TRUE(banner.activeSelf());

  player.SetTime(1.5f);
  EXPECT_TRUE(actor.activeSelf());
  EXPECT_FALSE(banner.activeSelf());
  player.Stop();  // back to how they were when the play began
  EXPECT_FALSE(actor.activeSelf());
  EXPECT_TRUE(banner.activeSelf());
  player.SetTime(1.5f);  // no play under way: the tracks stay put
  EXPECT_FALSE(actor.activeSelf());
}

TEST_F(Sequences, StoppedIsRaisedOnceWhenAPlayEndsOrIsStopped) {
  int stops = 0;
  player.stopped.Add(this, "count", [&](SequencePlayer& p) {
    ++stops;
    EXPECT_FALSE(p.isPlaying());
  });

  player.Play();
  engine.StepSeconds(1);
  player.Pause();
  engine.StepSeconds(5);
  EXPECT_TRUE(player.isPaused());
  EXPECT_NEAR(player.time(), 1, 1e-4);
  player.Play();  // resumes after a pause
  engine.time().SetTimeScale(0);
  engine.StepSeconds(5);
  EXPECT_NEAR(player.time(), 1, 1e-4);  // game time
  engine.time().SetTimeScale(1);
  engine.StepSeconds(1.9);
  EXPECT_EQ(stops, 0);
  engine.StepSeconds(0.2);
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(player.time(), 0);
  engine.StepSeconds(1);
  player.Stop();
  EXPECT_EQ(stops, 1);  // nothing under way

  player.wrap = SequenceWrap::Hold;
  player.Play();
  engine.StepSeconds(4);
  EXPECT_EQ(stops, 1);  // held at the end, not stopped
  player.Stop();
  EXPECT_EQ(stops, 2);
}

}  // namespace
