#pragma once
// The audio module's public surface: clips and their registry, synthesis recipes, the
// mixer with groups and exposed parameters, output devices, the engine system and the
// scene-object components, and the game's synthesized sound set.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_set.h"
#include "engine/audio/spatial.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
