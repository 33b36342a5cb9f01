#include "platform/object/object.h"

#include "platform/run/engine_owned.h"

namespace platform {
namespace {
// Ids count from 1 in each run, so a seed that draws from them (particles) replays in any engine.
struct InstanceIds {
    int last = 0;
};
int NextInstanceId() {
    return ++EngineOwned<InstanceIds>().last;
}
// Objects alive in this process, whichever engine made them: the leak checks count across engines.
std::size_t g_liveObjects = 0;
}  // namespace

Object::Object() : _liveness(std::make_shared<detail::Liveness>()), _instanceId(NextInstanceId()) {
    ++g_liveObjects;
}

Object::~Object() {
    _liveness->alive = false;
    --g_liveObjects;
}

std::size_t Object::LiveCount() {
    return g_liveObjects;
}

}  // namespace platform
