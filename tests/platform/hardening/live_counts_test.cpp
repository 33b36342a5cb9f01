// The live counts the soak watches: every listener an event holds and every object made is counted
// once, however an event moves its entries about or is copied, and uncounted when it goes.
#include <gtest/gtest.h>

#include "platform/event/event.h"
#include "platform/object/game_object.h"
#include "support/engine_fixture.h"

using platform::LiveListenerCount;
using platform::Object;

namespace {

TEST(LiveCountsTest, ListenersCountUntilTheirEventDropsThem) {
    const std::size_t base = LiveListenerCount();
    {
        platform::Event<int> event;
        const platform::ListenerToken first = event.AddListener([](int) {});
        event.AddPersistentListener([](int) {});
        // Removes the first listener and adds one while the event runs: the removed entry stays
        // until the call ends, then the rest move up over it.
        event.AddListener([&event, first](int) {
            event.RemoveListener(first);
            event.AddListener([](int) {});
        });
        event.Invoke(1);
        EXPECT_EQ(LiveListenerCount(), base + 3);
        {
            const platform::Event<int> copy = event;
            EXPECT_EQ(LiveListenerCount(), base + 6);
        }
        event.RemoveAllListeners();
        EXPECT_EQ(LiveListenerCount(), base + 1) << "the persistent listener stays";
    }
    EXPECT_EQ(LiveListenerCount(), base);
}

class LiveObjectsTest : public EngineTest {};

TEST_F(LiveObjectsTest, ObjectsCountUntilTheirDestructionLands) {
    const std::size_t base = Object::LiveCount();
    platform::GameObject& parent = scene().CreateGameObject("parent");
    platform::GameObject& child = scene().CreateGameObject("child");
    child.transform().SetParent(&parent.transform());
    const std::size_t made = Object::LiveCount();
    EXPECT_GT(made, base + 1);
    platform::Destroy(&parent);
    EXPECT_EQ(Object::LiveCount(), made) << "destruction waits for the end of the frame";
    engine.Frame();
    EXPECT_EQ(Object::LiveCount(), base) << "the child goes with its parent";
}

}  // namespace
