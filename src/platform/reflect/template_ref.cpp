/*
 * Defers loading a template until first needed and keeps the shared result for later reads.
 */
#include "platform/reflect/template_ref.h"

#include "platform/reflect/template.h"

namespace platform {

TemplateRef::TemplateRef(std::string path) : _path(std::move(path)) {}

TemplateRef::TemplateRef(std::shared_ptr<const Template> loaded)
    : _path(loaded ? loaded->path() : std::string()), _loaded(std::move(loaded)), _tried(true) {}

const Template* TemplateRef::get() const {
    if (!_loaded && !_tried && !_path.empty()) {
        // Set before the load, so a path that fails is not tried again.
        _tried = true;
        _loaded = Template::Load(_path);
    }
    return _loaded.get();
}

}  // namespace platform
