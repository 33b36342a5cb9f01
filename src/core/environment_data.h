// EnvironmentData: marks the root of an environment template, the scenery a level names through
// its environment path. The game manager returns it after loading an environment.
#pragma once

#include "platform/object/component.h"

class EnvironmentData : public platform::Component {};
