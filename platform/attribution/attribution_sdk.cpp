/*
 * Holds the run's one SDK pointer without owning it; an implementation must be unhooked before it
 * dies.
 */
#include "platform/attribution/attribution_sdk.h"

namespace platform {
namespace {

AttributionSdk*& current() {
    static AttributionSdk* sdk = nullptr;
    return sdk;
}

} // namespace

AttributionSdk* attributionSdk() {
    return current();
}
void setAttributionSdk(AttributionSdk* sdk) {
    current() = sdk;
}

} // namespace platform
