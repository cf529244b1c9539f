#pragma once
// Registers every screen template of the shell under "UI/<identifier>".
namespace Quorrel {

void RegisterShellScreens();

} // namespace Quorrel
