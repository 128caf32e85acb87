// An X server of the test program's own. Tests that move the X pointer
// share nothing with the programs that other tests run at the same time on
// one display (ctest -j under one xvfb-run): no other window lies over
// theirs and nobody else moves the pointer. The program links
// PrivateXServer.cpp, which starts Xvfb before main() and points DISPLAY at
// it; the server goes when the program ends.
#pragma once

#include <string>

namespace ScandorTest {

// Empty when the program runs on an X server of its own, else why not.
const std::string& privateXServerProblem();

}  // namespace ScandorTest
