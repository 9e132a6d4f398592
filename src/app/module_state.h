#pragma once
// Every module's process-wide state back at its start value, as the program
// has it right after start-up: the shell's values and working directories
// empty, an empty program, the setup at its defaults, the dialogs' state
// cleared. Test fixtures start from here so that no test inherits another's
// state. The hand-over registry is wiring, not state, and is left alone.

namespace kovra {

void reset_all_module_state();

} // namespace kovra
