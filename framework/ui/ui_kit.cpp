/*
 * Builds pieces of screens as object trees in code. Group and Fill make a child with its
 * rectangle, and the image, panel and label helpers put a graphic on a Group. Root hands ownership
 * to the caller; the others return plain pointers to children of the given parent.
 */
#include "framework/ui/ui_kit.h"

#include <algorithm>

namespace Orvane::UI::Kit {

eng::UIImage* ImageOn(eng::SceneObject* o, const eng::Sprite& sprite, eng::Color color) {
    auto* im = o->add<eng::UIImage>();
    im->sprite = sprite;
    im->color = color;
    const eng::Vec4& b = sprite.border;
    // One border side above zero is enough for slicing, which keeps the corners unstretched.
    if (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0) im->type = eng::ImageType::Sliced;
    return im;
}

int CornerFor(eng::Vec2 size, int wanted) {
    // Caps the radius just under half the short side: 100 x 40 with 24 wanted gives 19. The floor
    // of 4 wins on tiny sizes, so 6 x 6 gives 4, not 2.
    return std::max(4, std::min(wanted, static_cast<int>(std::min(size.x, size.y) * 0.5f) - 1));
}

// Alpha is kept, and nothing is clamped, so k belongs between 0 and 1.
eng::Color Darker(const eng::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

std::unique_ptr<eng::SceneObject> Root(const std::string& identifier) {
    auto root = std::make_unique<eng::SceneObject>(identifier);
    root->add<eng::RectTransform>()->stretch();
    return root;
}

eng::SceneObject* Group(eng::SceneObject* parent, const std::string& name, const Place& place) {
    eng::SceneObject* o = parent->createChild(name);
    o->add<eng::RectTransform>()->place(place.anchor, place.position, place.size);
    return o;
}

eng::SceneObject* Fill(eng::SceneObject* parent, const std::string& name) {
    eng::SceneObject* o = parent->createChild(name);
    o->add<eng::RectTransform>()->stretch();
    return o;
}

eng::UIImage* Image(eng::SceneObject* parent, const std::string& name, const Place& place,
                    const eng::Sprite& sprite, eng::Color color) {
    return ImageOn(Group(parent, name, place), sprite, color);
}

eng::SceneObject* Panel(eng::SceneObject* parent, const std::string& name, const Place& place,
                        eng::Color color, int radius) {
    eng::SceneObject* o = Group(parent, name, place);
    ImageOn(o, eng::sprites::roundedRect(CornerFor(place.size, radius)), color);
    return o;
}

eng::SceneObject* Label(eng::SceneObject* parent, const std::string& name, const Place& place,
                        const std::string& text, float fontSize, eng::Color color, float outline,
                        eng::Color outlineColor) {
    eng::SceneObject* o = Group(parent, name, place);
    eng::Text* t = o->add<eng::Text>(text, fontSize);
    t->color = color;
    t->outlineWidth = outline;
    t->outlineColor = outlineColor;
    // Long text may shrink to half the given size, so 40 can go down to 20.
    t->bestFit = true;
    t->minSize = fontSize * 0.5f;
    return o;
}

} // namespace Orvane::UI::Kit
