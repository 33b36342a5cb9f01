#include "platform/object/object.h"

namespace platform {
namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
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
