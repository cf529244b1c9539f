#pragma once
// Paths that name objects from outside (the driver, tests, tools): a slash-separated list
// of names. The first names a root; the rest may skip levels: the target is the first
// active object, depth first below the root, whose own name and whose ancestors' names end
// with the remaining names in order. "GamePlayMenu/buttonTapToPlay" finds the button
// however deep it sits.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace eng {

std::vector<std::string> splitPath(std::string_view path);

// The first active object below root (root excluded) matching names (all but the root's).
SceneObject* findBelow(SceneObject& root, const std::vector<std::string>& names,
                       bool includeInactive = false);

// Short type name of a component ("Button", "Rigidbody"), namespaces stripped.
std::string componentTypeName(const Component& c);

} // namespace eng
