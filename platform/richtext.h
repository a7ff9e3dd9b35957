#pragma once
// Rich text as labels store it: tags are kept in the string; Plain() gives what a reader would see.
#include <string>
#include <string_view>

namespace platform::richtext {

// Strips style tags (<b>, </color>, <size=40>, <#FF0000>, <align="left">, ...) and turns inline sprites into a
// readable marker: <sprite="cash" index=0> -> "[cash]", <sprite name="x"> -> "[x]", <sprite=3> -> "[sprite 3]".
// <br> becomes a line break. A '<' that does not open a known tag ("a < b", "<hello>") stays as written.
std::string Plain(std::string_view text);

}  // namespace platform::richtext
