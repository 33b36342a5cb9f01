// SkinUniqueness: how a skin is obtained. Stored and written in data as its number or its name.
#pragma once

enum class SkinUniqueness {
    // Bought with coins in the customise window.
    Common = 0,
    // The special prize of the prize machine.
    PrizeMachine = 1,
    // Not sold; its customise page shows the surprise-chest panel.
    SurpriseChest = 2,
    // Won by filling the accumulation bar.
    Accumulation = 3,
};
