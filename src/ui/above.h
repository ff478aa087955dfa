// Names of the layers above the interface that the shaped window reads: the editor's view flag
// and the in-game interface's hot-control flag. They are defined by the editor and the game flow.
#pragma once
#include <cstdint>

extern uint8_t ED_Active;      // the editor view is up
extern uint8_t HUD_ControlHot; // the mouse is on the speed slider or the working menu button
