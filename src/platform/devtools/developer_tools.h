#pragma once

namespace noxa {

/// Whether the installed package lets its developer tools run: its setting "DeveloperTools". Without it, or with
/// anything but true, neither the console nor the remote debug link starts, since each gives whoever reaches it the
/// whole of the game. A value that is not a flag is logged and counts as false.
bool DeveloperToolsAllowed();

}  // namespace noxa
