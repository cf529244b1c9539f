#pragma once
// The place push messages will be handled; the game receives none yet.
#include "engine/core/object.h"

namespace Orvane::CloudService {

class PushMessaging : public eng::ComponentOf<PushMessaging> {};

} // namespace Orvane::CloudService
