// The event hub's rules, walked as a table: handlers run in the order added, a handler added twice runs twice,
// removal takes the last occurrence, removing an absent handler does nothing, and a throwing handler ends the raise
// with its error reaching the raiser.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/EventManager.h"

namespace {

struct Op {
  bool add;
  char handler;  // 'a', 'b', 'c'; 'x' throws
};

struct Case {
  const char* what;
  std::vector<Op> ops;
  std::string ran;  // the handlers that ran, in order
  bool throws;
};

class EventHub : public testing::Test {
 protected:
  void SetUp() override { EventManager::ClearAll(); }
  void TearDown() override { EventManager::ClearAll(); }
};

TEST_F(EventHub, RaisingFollowsTheOrderAndTheCountOfTheHandlersAndStopsAtAThrow) {
  const std::vector<Case> cases = {
      {"no handler", {}, "", false},
      {"in the order added", {{true, 'b'}, {true, 'a'}, {true, 'c'}}, "bac", false},
      {"added twice runs twice", {{true, 'a'}, {true, 'b'}, {true, 'a'}}, "aba", false},
      {"removal takes the last occurrence", {{true, 'a'}, {true, 'b'}, {true, 'a'}, {false, 'a'}}, "ab", false},
      {"removing twice takes both", {{true, 'a'}, {true, 'b'}, {true, 'a'}, {false, 'a'}, {false, 'a'}}, "b", false},
      {"removing an absent handler does nothing", {{true, 'a'}, {false, 'c'}, {true, 'b'}}, "ab", false},
      {"removing from an empty list does nothing", {{false, 'a'}}, "", false},
      {"a throw ends the raise", {{true, 'a'}, {true, 'x'}, {true, 'b'}}, "ax", true},
      {"a removed thrower throws no more", {{true, 'a'}, {true, 'x'}, {true, 'b'}, {false, 'x'}}, "ab", false},
  };
  static const char kHandlers[] = "abcx";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventManager::ClearAll();
    std::string ran;
    for (const Op& op : c.ops) {
      const void* owner = &kHandlers[std::string(kHandlers).find(op.handler)];
      std::string method(1, op.handler);
      if (!op.add) {
        EventManager::PlayerLevelIncrease.Remove(owner, method);
        continue;
      }
      char h = op.handler;
      EventManager::PlayerLevelIncrease.Add(owner, method, [&ran, h] {
        ran += h;
        if (h == 'x') throw std::runtime_error("handler failed");
      });
    }
    bool threw = false;
    try {
      EventManager::CallPlayerLevelIncrease();
    } catch (const std::runtime_error& e) {
      threw = true;
      EXPECT_STREQ(e.what(), "handler failed") << "the handler's own error reaches the raiser";
    }
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(threw, c.throws);
  }
}

}  // namespace
