/*
 * Gives each object the next id, counting from 1, and clears its shared liveness flag on
 * destruction.
 */
#include "platform/object/object.h"

namespace platform {
namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

Object::Object() : _liveness(std::make_shared<detail::Liveness>()), _instanceId(NextInstanceId()) {}

Object::~Object() { _liveness->alive = false; }

}  // namespace platform
