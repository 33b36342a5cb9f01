// Event<Args...>: a list of listeners invoked in order. Two kinds: scene-bound listeners come
// from data (a target object's bound method) and survive RemoveAllListeners; run-time listeners
// are added by code, return a token, and are the only ones RemoveAllListeners removes. Listeners
// may add or remove listeners while the event is being invoked.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace platform {

using ListenerToken = std::uint64_t;

namespace detail {
// Listeners held by every event in this process, for leak checks.
inline std::size_t g_liveListeners = 0;
// Counts the listener entry it is part of, however the entry is copied, moved or dropped.
struct ListenerCount {
    ListenerCount() { ++g_liveListeners; }
    ListenerCount(const ListenerCount&) { ++g_liveListeners; }
    ListenerCount& operator=(const ListenerCount&) { return *this; }
    ~ListenerCount() { --g_liveListeners; }
};
}  // namespace detail

// Listeners held by all events of this process (removed ones are dropped when no call runs).
inline std::size_t LiveListenerCount() {
    return detail::g_liveListeners;
}

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerToken AddListener(Listener listener) {
        ListenerToken token = ++_nextToken;
        _listeners.push_back({token, std::move(listener), false, false});
        return token;
    }
    void AddPersistentListener(Listener listener) {
        _listeners.push_back({++_nextToken, std::move(listener), true, false});
    }
    void RemoveListener(ListenerToken token) {
        for (auto& entry : _listeners) {
            if (entry.token == token && !entry.persistent) entry.removed = true;
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& entry : _listeners) {
            if (!entry.persistent) entry.removed = true;
        }
        Compact();
    }
    void Invoke(Args... args) {
        ++_invoking;
        std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A deque keeps elements in place while listeners are added during the call.
            if (!_listeners[i].removed) _listeners[i].listener(args...);
        }
        --_invoking;
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : _listeners) count += entry.removed ? 0 : 1;
        return count;
    }
    std::size_t PersistentListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : _listeners) count += (entry.persistent && !entry.removed) ? 1 : 0;
        return count;
    }

private:
    struct Entry {
        ListenerToken token;
        Listener listener;
        bool persistent;
        bool removed;
        [[no_unique_address]] detail::ListenerCount counted{};
    };
    void Compact() {
        if (_invoking > 0) return;
        std::erase_if(_listeners, [](const Entry& entry) { return entry.removed; });
    }

    std::deque<Entry> _listeners;
    ListenerToken _nextToken = 0;
    int _invoking = 0;
};

}  // namespace platform
