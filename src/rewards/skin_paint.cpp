#include "rewards/skin_paint.h"

#include <vector>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/render/mesh_renderer.h"

VANTOR_REGISTER_COMPONENT(SkinPaint) {
    type.Field("BaseBodyColor", &SkinPaint::BaseBodyColor);
    type.Field("BaseTrimColor", &SkinPaint::BaseTrimColor);
    type.Field("BodyColor", &SkinPaint::BodyColor);
    type.Field("TrimColor", &SkinPaint::TrimColor);
}

namespace {
bool IsSet(const platform::Color& colour) {
    return colour.a > 0;
}
}  // namespace

void SkinPaint::Awake() {
    auto repaint = [this](platform::Color& colour) {
        if (IsSet(BaseBodyColor) && IsSet(BodyColor) && colour == BaseBodyColor) {
            colour = BodyColor;
        } else if (IsSet(BaseTrimColor) && IsSet(TrimColor) && colour == BaseTrimColor) {
            colour = TrimColor;
        }
    };
    std::vector<platform::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
    for (platform::MeshRenderer* renderer : renderers) {
        repaint(renderer->color);
        repaint(renderer->trimColor);
    }
}
