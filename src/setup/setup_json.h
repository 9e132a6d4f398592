#pragma once
// The setup as JSON, for kovra-tool's dump and convert: the options' own
// names as keys, numbers as numbers, and each text as its entry field shows
// it. Texts held in the slash-hex notation (preamble, postamble, modem
// initialisation) and the phone number are given as held; the start and end
// texts, held as bytes, are given in the notation. Reading the JSON back
// gives the same setup, byte for byte.

#include "common/json.h"
#include "setup/setup_model.h"

#include <string>

namespace kovra {

// {"kind": "setup", "C39FLAGS": 1, ..., "PREAMBLEB": "", ...}
Json setup_to_json(const SETUP_OPTIONS& options);

// Fills out from JSON written by setup_to_json. A key that is missing keeps
// out's value; an unknown key, a "kind" other than "setup", an option that is
// not a whole number from 0 to 255, or a text longer than its capacity is an
// error: false with the reason in *error, out untouched.
bool setup_from_json(const Json& json, SETUP_OPTIONS& out, std::string* error);

} // namespace kovra
