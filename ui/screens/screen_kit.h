#pragma once
// Building blocks for the screens' templates (plain panels, labels and buttons), and the
// lookups a screen uses in onCreate to bind its fields to its named parts. Parts a player
// can press are named after the field that holds them, so the driver finds them by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Orvane::UI::Kit {

// Canvas units (1080 x 1920 reference), origin bottom left.
struct Place {
    eng::Vec2 anchor{0.5f, 0.5f}; // anchor and pivot, 0..1 of the parent
    eng::Vec2 position{0, 0};
    eng::Vec2 size{100, 100};
};

const eng::Color kPanel{0.12f, 0.13f, 0.2f, 0.95f};
const eng::Color kButton{0.22f, 0.62f, 0.32f, 1};
const eng::Color kButtonAlt{0.55f, 0.55f, 0.6f, 1};
const eng::Color kShade{0, 0, 0, 0.6f};

// A template root filling the screen.
std::unique_ptr<eng::SceneObject> Root(const std::string& identifier);
// An empty element (a group).
eng::SceneObject* Group(eng::SceneObject* parent, const std::string& name, const Place& place);
// An element filling its parent.
eng::SceneObject* Fill(eng::SceneObject* parent, const std::string& name);
eng::SceneObject* Panel(eng::SceneObject* parent, const std::string& name, const Place& place, eng::Color color = kPanel);
eng::SceneObject* Label(eng::SceneObject* parent, const std::string& name, const Place& place, const std::string& text,
                        float fontSize = 56);
eng::SceneObject* ButtonObj(eng::SceneObject* parent, const std::string& name, const Place& place,
                            const std::string& label, eng::Color color = kButton);

// The first part so named below root, and its component; null (logged) when missing.
eng::SceneObject* Part(eng::SceneObject* root, std::string_view name);
template <typename T> T* PartAs(eng::SceneObject* root, std::string_view name) {
    eng::SceneObject* o = Part(root, name);
    T* t = o ? o->get<T>() : nullptr;
    if (o && !t) eng::log::error("Screen part \"{}\" has no {}", name, typeid(T).name());
    return t;
}
// Binds a part's button to a handler.
void OnClick(eng::SceneObject* root, std::string_view name, std::function<void()> handler);
void SetText(const eng::Ref<eng::Text>& text, const std::string& value);
void SetActive(const eng::Ref<eng::SceneObject>& o, bool active);

} // namespace Orvane::UI::Kit
