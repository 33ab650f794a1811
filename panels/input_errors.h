// French messages for what was typed and cannot be used. Each names the
// field (by its prompt or its place) and quotes the text exactly as typed.
#pragma once

#include <string>
#include <string_view>

#include "rules/percentile_rules.h"

namespace velmorade::panels {

// "<field> : « <text> » n'est pas un nombre." and the like, by error kind.
// `noun` is what the field holds ("un nombre", "un nombre de balles").
std::string ParseFailureMessage(std::string_view field, std::string_view text,
                                rules::ParseError error, std::string_view noun = "un nombre");

inline constexpr const char* kBadInputTitle = "Saisie incorrecte";

}  // namespace velmorade::panels
