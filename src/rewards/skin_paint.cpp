/*
 * Recolours a car's mesh renderers by the role their original colours gave them. FindParts sorts
 * them once into _parts by comparing with the base colours, and Paint writes through those stored
 * roles, so it can be repeated with other colours. Awake does the first painting and then swaps
 * the body model, if both models are set.
 */
#include "rewards/skin_paint.h"

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shape_model.h"

VANTOR_REGISTER_COMPONENT(SkinPaint) {
    type.Field("BaseBodyColor", &SkinPaint::BaseBodyColor);
    type.Field("BaseTrimColor", &SkinPaint::BaseTrimColor);
    type.Field("BodyColor", &SkinPaint::BodyColor);
    type.Field("TrimColor", &SkinPaint::TrimColor);
    type.Field("BaseBodyModel", &SkinPaint::BaseBodyModel);
    type.Field("BodyModel", &SkinPaint::BodyModel);
}

namespace {
bool IsSet(const platform::Color& colour) {
    return colour.a > 0;
}
}  // namespace

void SkinPaint::Awake() {
    FindParts();
    Paint(BodyColor, TrimColor);
    if (!BaseBodyModel || !BodyModel) return;
    std::vector<platform::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
    for (platform::MeshRenderer* renderer : renderers)
        if (renderer->model == BaseBodyModel) renderer->model = BodyModel;
}

void SkinPaint::FindParts() {
    if (_partsFound) return;
    _partsFound = true;
    auto role = [this](const platform::Color& colour, std::uint8_t body, std::uint8_t trim) -> std::uint8_t {
        // Body is tested first, so if both base colours were equal a match would count as body.
        if (IsSet(BaseBodyColor) && colour == BaseBodyColor) return body;
        if (IsSet(BaseTrimColor) && colour == BaseTrimColor) return trim;
        return 0;
    };
    std::vector<platform::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
    for (platform::MeshRenderer* renderer : renderers) {
        // The two colours of a renderer are sorted separately and joined as bits: a body colour in
        // color and a trim colour in trimColor give 1 | 8 = 9.
        const std::uint8_t channels = role(renderer->color, kBodyInColor, kTrimInColor) |
                                      role(renderer->trimColor, kBodyInTrim, kTrimInTrim);
        if (channels) _parts.push_back({renderer, channels});
    }
}

void SkinPaint::Paint(const platform::Color& body, const platform::Color& trim) {
    // Covers a Paint call that comes before Awake; once the parts are found it returns at once.
    FindParts();
    for (const Part& part : _parts) {
        platform::MeshRenderer* renderer = part.renderer.get();
        if (!renderer) continue;
        auto paint = [&](platform::Color& colour, std::uint8_t bodyBit, std::uint8_t trimBit) {
            if ((part.channels & bodyBit) && IsSet(body)) colour = body;
            if ((part.channels & trimBit) && IsSet(trim)) colour = trim;
        };
        paint(renderer->color, kBodyInColor, kTrimInColor);
        paint(renderer->trimColor, kBodyInTrim, kTrimInTrim);
    }
}
