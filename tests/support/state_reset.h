#pragma once
// Puts every module's state back at its start value before each test, so
// no test inherits what another left behind (both test mains install it).

namespace kovra::test {

void install_state_reset();

} // namespace kovra::test
