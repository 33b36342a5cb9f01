/*
 * Keeps the position within a JSON source, logs errors with it, and holds back fixups until a
 * resolver can look up objects.
 */
#include "platform/reflect/read_context.h"

#include "platform/log/debug.h"

namespace platform {

std::string ReadContext::FieldPath() const {
    std::string path;
    for (const auto& part : _fieldPath) {
        // Index parts join without a dot: "items", "[2]", "speed" gives items[2].speed.
        if (!path.empty() && part.front() != '[') path += '.';
        path += part;
    }
    return path;
}

void ReadContext::Error(std::string_view message) {
    ++_errors;
    std::string line = "'" + _source + "'";
    std::string path = FieldPath();
    if (!path.empty()) line += ": " + path;
    line += ": ";
    line += message;
    Debug::LogError(line);
}

void ReadContext::Defer(Fixup fixup) {
    _deferred.emplace_back(_fieldPath, std::move(fixup));
}

void ReadContext::ResolveDeferred(const ReferenceResolver& resolver) {
    // Emptied before the loop, so a fixup that defers again waits for the next call instead of
    // changing the list being walked.
    auto deferred = std::move(_deferred);
    _deferred.clear();
    auto saved = _fieldPath;
    for (auto& [path, fixup] : deferred) {
        // Restores the path recorded at Defer, so errors name the original field.
        _fieldPath = path;
        fixup(resolver, *this);
    }
    _fieldPath = saved;
}

}  // namespace platform
