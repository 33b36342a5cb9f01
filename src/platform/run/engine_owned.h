// EngineOwned<T>(): the running Engine's value of one piece of run state (a service's state, a
// list of live components, a generator), created with T's defaults on its first use in the run
// and destroyed with the engine, newest first. Engines that follow one another in one process
// therefore never see each other's state. Code that runs while no engine does (the command line,
// tools, engine-less tests) gets the values of a standby set, cleared each time an engine starts.
// EngineOwnedIfCreated<T>() creates nothing: it is for teardown paths. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

namespace detail {

struct OwnedSlot {
    virtual ~OwnedSlot() = default;
};

template <class T>
struct OwnedValue final : OwnedSlot {
    T value{};
};

// Numbers the types kept as run state, in the order they are first used.
std::size_t NextOwnedTypeIndex();

template <class T>
std::size_t OwnedTypeIndex() {
    static const std::size_t index = NextOwnedTypeIndex();
    return index;
}

}  // namespace detail

// The run state one engine owns, one value per type.
class EngineOwnedStates {
public:
    EngineOwnedStates() = default;
    ~EngineOwnedStates() { Clear(); }
    EngineOwnedStates(const EngineOwnedStates&) = delete;
    EngineOwnedStates& operator=(const EngineOwnedStates&) = delete;

    template <class T>
    T& Get() {
        std::size_t index = detail::OwnedTypeIndex<T>();
        if (index < _slots.size() && _slots[index])
            return static_cast<detail::OwnedValue<T>&>(*_slots[index]).value;
        return static_cast<detail::OwnedValue<T>&>(Create(index, std::make_unique<detail::OwnedValue<T>>()))
            .value;
    }
    template <class T>
    T* Find() {
        std::size_t index = detail::OwnedTypeIndex<T>();
        if (index >= _slots.size() || !_slots[index]) return nullptr;
        return &static_cast<detail::OwnedValue<T>&>(*_slots[index]).value;
    }
    // Destroys every value, newest first; a value created while another is destroyed goes too.
    void Clear();

    // The running engine's set, or the standby set while no engine runs.
    static EngineOwnedStates& Current();
    // The Engine binds its set for its lifetime (null: back to the standby set, which is cleared
    // when a set is bound).
    static void Bind(EngineOwnedStates* states);

private:
    detail::OwnedSlot& Create(std::size_t index, std::unique_ptr<detail::OwnedSlot> slot);

    std::vector<std::unique_ptr<detail::OwnedSlot>> _slots;
    std::vector<std::size_t> _order;
};

template <class T>
T& EngineOwned() {
    return EngineOwnedStates::Current().Get<T>();
}

template <class T>
T* EngineOwnedIfCreated() {
    return EngineOwnedStates::Current().Find<T>();
}

}  // namespace platform
