#include "platform/run/engine_owned.h"

namespace platform {
namespace {

// The set of the running engine; null while none runs.
EngineOwnedStates* g_bound = nullptr;

// Never destroyed: values of the standby set may still be reached while the process exits.
EngineOwnedStates& Standby() {
    static EngineOwnedStates* const standby = new EngineOwnedStates;
    return *standby;
}

}  // namespace

std::size_t detail::NextOwnedTypeIndex() {
    // A numbering of types, the same for every engine: not run state.
    static std::size_t next = 0;
    return next++;
}

detail::OwnedSlot& EngineOwnedStates::Create(std::size_t index, std::unique_ptr<detail::OwnedSlot> slot) {
    if (index >= _slots.size()) _slots.resize(index + 1);
    _slots[index] = std::move(slot);
    _order.push_back(index);
    return *_slots[index];
}

void EngineOwnedStates::Clear() {
    while (!_order.empty()) {
        std::size_t index = _order.back();
        _order.pop_back();
        // Moved out first: the value's destructor may reach other values, or create one.
        std::unique_ptr<detail::OwnedSlot> slot = std::move(_slots[index]);
        slot.reset();
    }
}

EngineOwnedStates& EngineOwnedStates::Current() {
    return g_bound ? *g_bound : Standby();
}

void EngineOwnedStates::Bind(EngineOwnedStates* states) {
    if (states) Standby().Clear();
    g_bound = states;
}

}  // namespace platform
