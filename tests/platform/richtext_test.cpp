// Rich text as a reader sees it: style tags go, sprites become markers, and text that only looks like a tag stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/richtext.h"

namespace {

// One input and the exact text expected from it; an input that is not a tag appears unchanged on
// both sides.
struct Case {
  const char* in;
  const char* out;
};

// A sprite marker takes the most specific label at hand: the name attribute first, then the quoted
// sprite name, and only without either the number, as in "[sprite 3]". Tags are matched without
// regard to case, and br is the one that turns into a character, a newline. An unknown word in
// angle brackets, a bad hex color or a missing closing bracket leaves the text alone.
TEST(RichText, PlainStripsTagsAndKeepsEverythingElse) {
  const Case cases[] = {
      {"", ""},
      {"plain words", "plain words"},
      {"<b>Bold</b> and <i>italic</i>", "Bold and italic"},
      {"<B>CAPS</B>", "CAPS"},
      {"<color=#FF0000>red</color>", "red"},
      {"<color=\"yellow\">warn</color>", "warn"},
      {"<#FFFF>short</color>", "short"},
      {"<size=40>big</size> <size=80%>small</size> <size=\"120%\">x</size>", "big small x"},
      {"<line-height=80%><align=\"left\">Left</align>", "Left"},
      {"<material=\"Outline Red\">m</material>", "m"},
      {"one<br>two", "one\ntwo"},
      {"Cost <sprite=\"cash\" index=0> 500", "Cost [cash] 500"},
      {"<sprite=\"Meds\" index=4>", "[Meds]"},
      {"<sprite=3>", "[sprite 3]"},
      {"<sprite index=2>", "[sprite 2]"},
      {"<sprite=\"Map Atlas 2\" name=\"Map Atlas 2_5\" color=#FFFFFF>", "[Map Atlas 2_5]"},
      {"<size=60><sprite=\"Quest_Icon\" index=1></size> Go", "[Quest_Icon] Go"},
      // Not tags: these stay exactly as written.
      {"a < b and c > d", "a < b and c > d"},
      {"x<y", "x<y"},
      {"<hello> there", "<hello> there"},
      {"5 <b>and</b> <3", "5 and <3"},
      {"<b", "<b"},
      {"<color=#FF0000 open", "<color=#FF0000 open"},
      {"<#GGG>x", "<#GGG>x"},
      {"<sprite=\"unclosed>", "<sprite=\"unclosed>"},
  };
  // All cases share this line, so the input is printed to show which one failed.
  for (const Case& c : cases) EXPECT_EQ(platform::richtext::Plain(c.in), c.out) << "input: " << c.in;
}

}  // namespace
