#pragma once
// The camera module's public surface: virtual cameras (follow, aim, damping), the noise
// that shakes them, and the brain on the real camera that picks, blends and applies them.
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_state.h"
#include "engine/camera/damping.h"
#include "engine/camera/virtual_camera.h"
