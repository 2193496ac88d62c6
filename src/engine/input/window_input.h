#pragma once

namespace noxa {

/// Passes the window's mouse, touch, key and text events on to `Input`. Call it once, after the screen has opened.
void ListenToWindowInput();

}  // namespace noxa
