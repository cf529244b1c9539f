#pragma once
// Writing table files in the layout the authored ones use: two-space indentation, rows
// one field per line, small scalar objects and lists (colours, path lists, outfit pairs)
// on one line. Numbers that came from single-precision fields are written in their
// shortest form (5.6, not 5.599999904632568).
#include <string>

#include "engine/core/json.h"

std::string FormatTableJson(const eng::Json& doc);

// Every float in json that is exactly a single-precision value becomes the double of its
// shortest text.
void TidyFloats(eng::Json& json);
