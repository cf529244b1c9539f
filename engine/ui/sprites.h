#pragma once
// Sprites drawn in code: rounded panels (9-sliced), circles, rings, stars and soft
// shadows. Shapes are white (tint them with the image colour). Each is drawn once per size
// and shared.
#include "engine/ui/sprite.h"

namespace eng::sprites {

// A white rounded rectangle for 9-slicing: radius and border in image pixels; with a
// border, the rim takes borderColor and the inside fill.
Sprite roundedRect(int radius, int border = 0, Color fill = {1, 1, 1, 1}, Color borderColor = {0, 0, 0, 1});
Sprite circle(int diameter);
Sprite ring(int diameter, float thickness);
// A five-pointed star, point up, filling a square of that size.
Sprite star(int size);
// A black blurred rounded rectangle to put behind panels (9-sliced; the blur extends
// outside the panel's edge by blur pixels).
Sprite softShadow(int radius, int blur);

} // namespace eng::sprites
