#pragma once
// The terminal front end: runs the game at a fixed frame step and takes commands from a terminal or a script.
namespace app {
int RunFrontEnd(int argc, char** argv);
}
