// SkinState: the colour state of one owned skin: the worn colour (1 to 3) and which of the three
// colours are unlocked. A skin without a stored state reads as a new SkinState.
#pragma once

struct SkinState {
    int CurrentColor = 1;
    bool FirstColor = true;
    bool SecondColor = false;
    bool ThirdColor = false;
};
