#pragma once
// The media module's public header: pictures from files, and movies played into images
// with their sound through the mixer.
#include "engine/media/audio_track.h"
#include "engine/media/image_file.h"
#include "engine/media/video_file.h"
#include "engine/media/video_player.h"
#include "engine/media/video_stream.h"
