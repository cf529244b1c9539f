#pragma once
// The enabled instances of a component type, in the order they were enabled: canvases and
// world labels add themselves in onEnable so the UI system never walks whole scenes.
#include <algorithm>
#include <vector>

namespace eng {

template <typename T> std::vector<T*>& enabledList() {
    static std::vector<T*> list;
    return list;
}
template <typename T> void addEnabled(T* t) {
    enabledList<T>().push_back(t);
}
template <typename T> void removeEnabled(T* t) {
    std::erase(enabledList<T>(), t);
}

} // namespace eng
