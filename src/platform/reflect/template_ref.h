// References from data to other data: TemplateRef names a template by resource path (loaded on
// first use and shared); AssetRef<T> holds a configuration asset of type T, shared by every reader
// of the same path. Both read as null when the path is empty or failed to load.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Template;

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path);
    explicit TemplateRef(std::shared_ptr<const Template> loaded);

    const Template* get() const;
    const Template* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::string& path() const { return _path; }
    bool empty() const { return _path.empty() && !_loaded; }

private:
    std::string _path;
    mutable std::shared_ptr<const Template> _loaded;
    mutable bool _tried = false;
};

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset, std::string path = {})
        : _asset(std::move(asset)), _path(std::move(path)) {}

    T* get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return static_cast<bool>(_asset); }
    const std::string& path() const { return _path; }
    const std::shared_ptr<T>& shared() const { return _asset; }
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }

private:
    std::shared_ptr<T> _asset;
    std::string _path;
};

}  // namespace platform
