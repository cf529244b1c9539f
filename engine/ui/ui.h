#pragma once
// The UI module's public header. A screen is a tree of scene objects under a Canvas; each
// element has a RectTransform and any of UIImage, Text, Button, Toggle, CanvasGroup,
// RectMask, ScrollRect, ListLayout, Joystick, or components of the screen's own that
// implement the pointer handler interfaces. UISystem runs it all each frame and hands the
// renderer drawList().
#include "engine/core/signal.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_label.h"
