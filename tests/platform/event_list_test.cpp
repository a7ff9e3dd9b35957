#include "platform/event_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// A raise walks the list as it stood when the raise began; a change made meanwhile, or between raises, counts from
// the next raise on.
TEST(EventList, ARaiseSeesTheListAsItStoodWhenItBeganAndTheNextSeesEveryChange) {
  EventList<int> list;
  std::vector<std::string> heard;
  int a = 0, b = 0, c = 0;
  list.Add(&a, "A", [&](int n) {
    heard.push_back("a" + std::to_string(n));
    if (n == 1) {
      list.Add(&c, "C", [&](int m) { heard.push_back("c" + std::to_string(m)); });
      list.Remove(&b, "B");
    }
  });
  list.Add(&b, "B", [&](int n) { heard.push_back("b" + std::to_string(n)); });

  list.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"})) << "B removed and C added meanwhile";
  heard.clear();
  list.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a2", "c2"}));

  heard.clear();
  list.Add(&b, "B", [&](int n) { heard.push_back("b" + std::to_string(n)); });
  list.Remove(&a, "A");
  list.Raise(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"c3", "b3"})) << "changed between raises";

  heard.clear();
  list.Clear();
  list.Raise(4);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace platform
