// Labels over the picture: a pile of names is spread into a column over the nearest one, labels
// that do not touch keep their places.
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/label_layout.h"

using namespace platform;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(LabelLayoutTest, OverlappingLabelsAreLiftedApartAndTheNearestStays) {
    std::vector<Rect> labels = {
        {200, 500, 160, 30},  // nearest
        {250, 510, 140, 24},  // on top of it
        {180, 505, 120, 24},  // on both
        {230, 540, 100, 20},  // where the first lift lands
        {600, 500, 100, 24},  // apart from all
    };
    const std::vector<Rect> before = labels;
    SeparateLabels(labels, 4);
    EXPECT_EQ(labels[0], before[0]);
    EXPECT_EQ(labels[4], before[4]);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].x, before[i].x) << "labels move only up";
        EXPECT_GE(labels[i].y, before[i].y);
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(labels[i], labels[j])) << i << " over " << j;
    }
    EXPECT_FLOAT_EQ(labels[1].y, 534) << "lifted just over the nearest, with the gap";
}

TEST(LabelLayoutTest, ADenseCrowdEndsWithNoOverlap) {
    std::vector<Rect> labels;
    for (int i = 0; i < 24; ++i)
        labels.push_back(
            {300.0f + static_cast<float>(i % 5) * 17, 400.0f + static_cast<float>(i % 3) * 9, 150, 26});
    SeparateLabels(labels, 2);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) ASSERT_FALSE(Overlap(labels[i], labels[j])) << i << " over " << j;
}

}  // namespace
