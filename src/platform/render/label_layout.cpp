#include "platform/render/label_layout.h"

namespace platform {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void SeparateLabels(std::span<Rect> nearestFirst, float gap) {
    for (std::size_t i = 1; i < nearestFirst.size(); ++i) {
        Rect& box = nearestFirst[i];
        // Each lift clears one earlier box and only moves up, so i passes settle it.
        for (std::size_t pass = 0; pass < i; ++pass) {
            bool moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                const Rect& placed = nearestFirst[j];
                if (!Overlap(box, placed)) continue;
                box.y = placed.y + placed.height + gap;
                moved = true;
            }
            if (!moved) break;
        }
    }
}

}  // namespace platform
