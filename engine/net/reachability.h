#pragma once
// Whether this device could reach a network at all: the OS lists an interface that is up,
// running, not loopback, and has an address. Says nothing of whether a server answers.
namespace eng {

bool hasNetworkInterface();

} // namespace eng
