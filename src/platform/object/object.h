// Identity and liveness shared by game objects and components, and Ref<T>, the handle to hold
// across frames: it reads null once its object has been destroyed, so "a destroyed object
// counts as null" holds everywhere. Raw pointers are fine within one call.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

namespace detail {
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return _liveness->alive; }
    // Objects (game objects and components) constructed and not yet destroyed, in this process.
    static std::size_t LiveCount();
    int GetInstanceID() const { return _instanceId; }
    const std::shared_ptr<detail::Liveness>& Liveness() const { return _liveness; }

protected:
    void MarkDestroyed() { _liveness->alive = false; }

private:
    std::shared_ptr<detail::Liveness> _liveness;
    int _instanceId;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _liveness(object ? object->Liveness() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (_object && _liveness->alive) ? _object : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() {
        _object = nullptr;
        _liveness.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* _object = nullptr;
    std::shared_ptr<detail::Liveness> _liveness;
};

}  // namespace platform
