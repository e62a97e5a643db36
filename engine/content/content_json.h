// Reading of content JSON (scenes, templates, materials, tables): the one parser every content
// file goes through.
//
// What it guarantees: it never throws. Whatever is wrong with the text (bad syntax, a number too
// large for a double, nesting deeper than kMaxContentJsonDepth) is one error line naming the file,
// and the file is refused. A key given twice in one object is one warning line naming the file and
// the key; the last value is taken, as before. Error lines quote at most a short piece of the
// text, never a whole value (BriefJson).
//
// What it does not do: it does not check the shape of the document; each reader does that.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/type_registry.h"

namespace pw {

// Arrays and objects nested deeper than this refuse the file: the readers walk values
// recursively, and the shipped content stays below 20 levels.
inline constexpr int kMaxContentJsonDepth = 100;

// Parses `text`; false (with one error line "content: <file>: ...") when it cannot be used.
bool ParseContentJson(std::string_view text, const std::string& file, Json& out);

// A template built on another (`"base": "Vehicles/Cub"` at the template's root): the base's tree
// with the derived tree laid over it. Objects keep the derived value of each key they set; a
// child matches the base's child of the same name, a component the base's next unmatched one of
// the same type, and a matched component takes the derived fields key by key (and "enabled");
// whatever matches nothing is added after the base's own. `derived` is the template without its
// "base" key.
Json MergeContentJson(const Json& base, const Json& derived);

// A short description of a value for an error line: a scalar as written (cut to a few dozen
// characters), an array or object by its kind.
std::string BriefJson(const Json& value);

}  // namespace pw
