// AutoplayProfile: a kind of player for the autoplay, as data (settings/autoplay_profiles.json):
// how late the finger answers what the screen shows, how unsteady its drag is, how near the zone's
// centre it settles, and whether it watches the videos the reward windows offer. The autoplay still
// gives only finger inputs; a profile changes how it gives them. Without a profile (none given and
// no default in the file) the autoplay plays as steadily as it can and takes every offer.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AutoplayProfile {
    std::string name;
    // Seconds between what the screen shows and the finger's answer to it.
    float ReactionDelay = 0;
    // Spread of the sideways drag, as a share of a full deflection.
    float SteeringNoise = 0;
    // Inside this share of the zone radius the car stops; inside OrbitShare it creeps.
    float RestShare = 0.5f;
    float OrbitShare = 0.8f;
    bool TakesVideoOffers = true;
};

// The profile names the settings file offers, in its order.
std::vector<std::string> AutoplayProfileNames();
// The named profile; nothing (with the reason in `error`) for a name the file does not offer.
std::optional<AutoplayProfile> LoadAutoplayProfile(const std::string& name, std::string& error);
// The profile the file names as "default", which the autoplay plays as when it is given none;
// nothing when the file names none (a name it does not offer is logged as an error).
std::optional<AutoplayProfile> DefaultAutoplayProfile();
