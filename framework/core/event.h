#pragma once
// Static multicast callbacks of the framework and the game (mode events, menu pushed and
// popped, ad availability): add returns an id for remove; a listener removed while the
// event is being raised is not called again, one added then hears the next raise.
#include "engine/core/signal.h"

namespace Orvane {

template <typename... A> using Event = eng::Signal<A...>;

} // namespace Orvane
