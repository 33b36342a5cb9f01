// State of one read of a template or asset: the source name and field path used in error lines,
// and the object references that can only be resolved once the whole tree exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

// Finds an object by the path after "@" in a reference ("" is the root, "Car/Body" a descendant).
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual GameObject* Find(std::string_view path) const = 0;
};

class ReadContext {
public:
    explicit ReadContext(std::string source) : _source(std::move(source)) {}

    const std::string& source() const { return _source; }
    // Logs "<source>: <field path>: message" as an error and counts it.
    void Error(std::string_view message);
    int errorCount() const { return _errors; }

    void PushField(std::string_view name) { _fieldPath.emplace_back(name); }
    void PopField() { _fieldPath.pop_back(); }
    std::string FieldPath() const;

    using Fixup = std::function<void(const ReferenceResolver&, ReadContext&)>;
    void Defer(Fixup fixup);
    void ResolveDeferred(const ReferenceResolver& resolver);

private:
    std::string _source;
    std::vector<std::string> _fieldPath;
    std::vector<std::pair<std::vector<std::string>, Fixup>> _deferred;
    int _errors = 0;
};

// Keeps a field name on the context's path for the scope.
class FieldScope {
public:
    FieldScope(ReadContext& context, std::string_view name) : _context(context) { _context.PushField(name); }
    ~FieldScope() { _context.PopField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& _context;
};

}  // namespace platform
