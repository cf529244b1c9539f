#include "ui/screens/screen_kit.h"

namespace Orvane::UI::Kit {
namespace {

eng::SceneObject* element(eng::SceneObject* parent, const std::string& name, const Place& p) {
    eng::SceneObject* o = parent->createChild(name);
    o->add<eng::RectTransform>()->place(p.anchor, p.position, p.size);
    return o;
}

} // namespace

std::unique_ptr<eng::SceneObject> Root(const std::string& identifier) {
    auto root = std::make_unique<eng::SceneObject>(identifier);
    root->add<eng::RectTransform>()->stretch();
    return root;
}

eng::SceneObject* Group(eng::SceneObject* parent, const std::string& name, const Place& place) {
    return element(parent, name, place);
}

eng::SceneObject* Fill(eng::SceneObject* parent, const std::string& name) {
    eng::SceneObject* o = parent->createChild(name);
    o->add<eng::RectTransform>()->stretch();
    return o;
}

eng::SceneObject* Panel(eng::SceneObject* parent, const std::string& name, const Place& place, eng::Color color) {
    eng::SceneObject* o = element(parent, name, place);
    o->add<eng::UIImage>()->color = color;
    return o;
}

eng::SceneObject* Label(eng::SceneObject* parent, const std::string& name, const Place& place, const std::string& text,
                        float fontSize) {
    eng::SceneObject* o = element(parent, name, place);
    o->add<eng::Text>(text, fontSize);
    return o;
}

eng::SceneObject* ButtonObj(eng::SceneObject* parent, const std::string& name, const Place& place,
                            const std::string& label, eng::Color color) {
    eng::SceneObject* o = Panel(parent, name, place, color);
    o->add<eng::Button>();
    if (!label.empty()) Label(o, "Label", {.anchor = {0.5f, 0.5f}, .position = {0, 0}, .size = place.size}, label, 52);
    return o;
}

eng::SceneObject* Part(eng::SceneObject* root, std::string_view name) {
    eng::SceneObject* o = root->findDeep(name, true);
    if (!o) eng::log::error("Screen \"{}\" has no part \"{}\"", root->name(), name);
    return o;
}

void OnClick(eng::SceneObject* root, std::string_view name, std::function<void()> handler) {
    if (auto* b = PartAs<eng::Button>(root, name)) b->onClick.add(std::move(handler));
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (eng::Text* t = text.get()) t->text = value;
}

void SetActive(const eng::Ref<eng::SceneObject>& o, bool active) {
    if (eng::SceneObject* s = o.get()) s->setActive(active);
}

} // namespace Orvane::UI::Kit
