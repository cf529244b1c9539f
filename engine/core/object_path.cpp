/*
 * Resolves name lists to scene objects and gives components readable type names. findBelow walks
 * the tree depth first, and chainMatches climbs the parents of each object visited to test the
 * names. Nothing is cached between calls.
 */
#include "engine/core/object_path.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace eng {

// Empty parts are dropped, so "/a//b/" gives a and b, and an empty path gives an empty list.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) out.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

namespace {

// names must be a subsequence of the chain from below root down to o, ending at o.
bool chainMatches(const SceneObject& root, const SceneObject* o, const std::vector<std::string>& names) {
    if (names.empty() || o->name() != names.back()) return false;
    // The last name is matched already. Taking the nearest match for each other name suffices:
    // with names A, B on the chain A, X, B, X is skipped and A brings i to -1.
    int i = static_cast<int>(names.size()) - 2;
    for (const SceneObject* p = o->parent(); p && p != &root && i >= 0; p = p->parent())
        if (p->name() == names[static_cast<size_t>(i)]) --i;
    return i < 0;
}

SceneObject* search(SceneObject& root, SceneObject& at, const std::vector<std::string>& names,
                    bool includeInactive) {
    for (size_t i = 0; i < at.childCount(); ++i) {
        SceneObject* c = at.child(i);
        // Skipping here prunes the whole subtree, not just this object.
        if (!includeInactive && !c->activeInHierarchy()) continue;
        if (chainMatches(root, c, names)) return c;
        if (SceneObject* f = search(root, *c, names, includeInactive)) return f;
    }
    return nullptr;
}

} // namespace

SceneObject* findBelow(SceneObject& root, const std::vector<std::string>& names, bool includeInactive) {
    // An empty list yields the root itself, active or not.
    if (names.empty()) return &root;
    return search(root, root, names, includeInactive);
}

std::string componentTypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace eng
