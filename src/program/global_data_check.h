#pragma once
// The warnings the Global Data Options dialog gives on OK. They only warn:
// the values stay as entered and the save refuses incomplete options.

#include "program/program_model.h"

namespace kovra {

// Shows "You must have a compare field..." when the autoincrement option
// is half filled (exactly one of the two field numbers, or both without an
// amount), then "All fields must have data..." when the calculation option
// is half filled. Returns how many warnings were shown.
int warn_incomplete_global_data_options(const GLOBAL_DATA_OPTIONS& options);

} // namespace kovra
