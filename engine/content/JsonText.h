#pragma once
// Parsing the text of a content file into JSON, with the line and column of the first mistake.
#include <string>

#include "engine/content/ContentResult.h"
#include "engine/content/FieldTable.h"

namespace engine {

/// Deeper nesting than this is refused before parsing (content never needs it; it guards the stack).
inline constexpr int kMaxJsonDepth = 128;

/// Parses `text` (the contents of `file`) into `out`. A mistake gives
/// "<file>: line L, column C: <what is wrong>". Besides JSON's own rules, a NUL byte anywhere and a key
/// given twice in one object are mistakes (either would otherwise drop part of the file silently).
ContentResult parseJsonText(const std::string& text, const std::string& file, Json& out);

}  // namespace engine
