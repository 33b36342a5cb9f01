// Label layout: keeps the 3D labels drawn over the picture from piling onto each other. The
// labels come nearest first; each keeps its place unless it overlaps one placed before it, and is
// then lifted just above that one, again until it overlaps none (so a near car's name stays on
// its car and farther names step up out of its way). Boxes are in screen pixels, y upwards.
#pragma once

#include <span>

#include "platform/ui/rect_transform.h"

namespace platform {

// `gap` pixels are kept between a lifted label and the one below it.
void SeparateLabels(std::span<Rect> nearestFirst, float gap);

}  // namespace platform
