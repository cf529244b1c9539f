#pragma once
// The animation module: skeletons, clips, controllers, the Animator, the frame step and
// the pose constraints.
#include "engine/anim/aim_constraint.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/anim/library.h"
#include "engine/anim/pose.h"
#include "engine/anim/skeleton.h"
