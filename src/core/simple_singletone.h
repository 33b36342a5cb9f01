// SimpleSingletone<T>: a plain object created on first use under a lock. Reads of an existing
// instance take no lock; only the creating path does. A throwing constructor releases the lock
// and its exception reaches the caller, and the next call tries again. The instance lives until
// the process ends or Forget drops it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "core/generic_mb_singletone.h"
#include "core/sdk_logger.h"

template <class T>
class SimpleSingletone {
public:
    static bool InstanceExist() { return _instance.load(std::memory_order_acquire) != nullptr; }

    static T* Instance() {
        if (T* existing = _instance.load(std::memory_order_acquire)) return existing;
        std::lock_guard<std::mutex> lock(_syncobj);
        if (!_instance.load(std::memory_order_relaxed)) {
            SdkLogger::Info("SimpleSingletone: new instance created. type=" +
                            singleton_detail::TypeName<T>());
            _owned = std::make_unique<T>();
            _instance.store(_owned.get(), std::memory_order_release);
        }
        return _instance.load(std::memory_order_relaxed);
    }

    // Drops the instance, so the next Instance() creates a new one (each test starts afresh).
    // Main thread, while no other thread is inside Instance().
    static void Forget() {
        std::lock_guard<std::mutex> lock(_syncobj);
        _instance.store(nullptr, std::memory_order_release);
        _owned.reset();
    }

private:
    static inline std::mutex _syncobj;
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::unique_ptr<T> _owned;
};
