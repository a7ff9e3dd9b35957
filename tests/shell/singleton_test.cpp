// A scene manager the scene lacks is remembered as absent, and found as soon as the scene brings one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/Singleton.h"
#include "support/engine_fixture.h"

namespace {

// Runs the manager lookup against objects that are added, parked, moved and destroyed, then
// against a second engine. The first test applies its steps to one set of objects, so each step
// starts from the state the last one left. After each step the lookup is asked twice, because an
// answer that was right once must also hold when it is repeated, whether it was a manager or none.
class Absentee : public Singleton<Absentee> {};
class Other : public platform::Component {};

class SingletonLookup : public testing_support::EngineTest {};

TEST_F(SingletonLookup, AnAbsentManagerIsFoundOnceTheSceneBringsOne) {
  platform::Object& holder = engine.CreateObject("holder");
  platform::Object& parked = engine.CreateObject("parked");
  parked.SetActive(false);
  platform::Object& dark = engine.CreateObject("dark");
  dark.SetActive(false);
  platform::Object& child = engine.CreateObject("child", &dark.transform());

  struct Step {
    const char* name;
    std::function<void()> apply;
    platform::Object* expected;  // the object of the manager found, none for absent
  };
  // The order matters: a manager on an inactive object, or under an inactive parent, counts as
  // absent until activation or reparenting makes it active in the hierarchy.
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, nullptr},
      {"another component added", [&] { holder.AddComponent<Other>(); }, nullptr},
      {"added to an inactive object", [&] { parked.AddComponent<Absentee>(); }, nullptr},
      {"that object activated", [&] { parked.SetActive(true); }, &parked},
      {"destroyed", [&] { platform::Destroy(*parked.GetComponent<Absentee>()); }, nullptr},
      {"added under an inactive parent", [&] { child.AddComponent<Absentee>(); }, nullptr},
      {"moved out from under it", [&] { child.transform().SetParent(nullptr); }, &child},
      {"its object destroyed", [&] { platform::Destroy(child); }, nullptr},
      {"added to an active object", [&] { holder.AddComponent<Absentee>(); }, &holder},
  };
  for (const Step& s : steps) {
    s.apply();
    Absentee* found = Absentee::Instance();
    EXPECT_EQ(found ? &found->object() : nullptr, s.expected) << s.name;
    EXPECT_EQ(Absentee::Instance(), found) << s.name << ", asked again";
  }
}

TEST_F(SingletonLookup, AManagerAbsentInOneEngineIsLookedForInTheNext) {
  EXPECT_EQ(Absentee::Instance(), nullptr);
  // The fixture's engine goes away before the next one exists, so the absence noted above must not
  // carry over. Nothing after this may use the fixture's engine.
  enginePtr_.reset();
  platform::Engine next;
  next.CreateObject("managers").AddComponent<Absentee>();
  ASSERT_NE(Absentee::Instance(), nullptr);
  EXPECT_EQ(&Absentee::Instance()->engine(), &next);
}

}  // namespace
