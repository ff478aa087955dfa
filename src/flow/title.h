// The title art: the menu backdrop and the disc mask that hides the world outside the arena.
#pragma once

void TITLE_DrawBackground();
void TITLE_DrawMask();
