/*
 * Turns a JSON object into nav mesh bake settings and range-checks settings that are already
 * filled in. Both paths run off one table that ties a JSON name to a member and its limits, so a
 * field added to the struct is neither read nor validated until it has a row there. FromJson
 * starts from the defaults and changes a field only after its type and range pass. Limits apply to
 * one field at a time; nothing here compares two fields with each other.
 */
#include "platform/nav/nav_mesh_settings.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"

namespace platform {
namespace {

using FloatField = float NavMeshBuildSettings::*;
using IntField = int NavMeshBuildSettings::*;

// One row per field: its JSON name, the member and the accepted range (inclusive).
struct FieldSpec {
    std::string_view name;
    // The alternative held here decides whether the JSON value must be an integer and how Read and
    // Apply reach the member.
    std::variant<FloatField, IntField> member;
    double minimum;
    double maximum;
};

const std::array<FieldSpec, 13>& Fields() {
    // The row count is part of the array type, so a new row needs the 13 raised here and in the
    // return type.
    static const std::array<FieldSpec, 13> fields{{
        {"agentRadius", &NavMeshBuildSettings::agentRadius, 0.0, 100.0},
        {"agentHeight", &NavMeshBuildSettings::agentHeight, 0.01, 100.0},
        {"agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb, 0.0, 100.0},
        {"agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope, 0.0, 89.9},
        {"cellSize", &NavMeshBuildSettings::cellSize, 0.01, 100.0},
        {"cellHeight", &NavMeshBuildSettings::cellHeight, 0.01, 100.0},
        {"regionMinSize", &NavMeshBuildSettings::regionMinSize, 0.0, 1000.0},
        {"regionMergeSize", &NavMeshBuildSettings::regionMergeSize, 0.0, 1000.0},
        {"edgeMaxLen", &NavMeshBuildSettings::edgeMaxLen, 0.0, 10000.0},
        {"edgeMaxError", &NavMeshBuildSettings::edgeMaxError, 0.0, 100.0},
        {"vertsPerPoly", &NavMeshBuildSettings::vertsPerPoly, 3.0, 6.0},
        {"detailSampleDist", &NavMeshBuildSettings::detailSampleDist, 0.0, 1000.0},
        {"detailSampleMaxError", &NavMeshBuildSettings::detailSampleMaxError, 0.0, 1000.0},
    }};
    return fields;
}

const FieldSpec* FindField(std::string_view name) {
    for (const FieldSpec& field : Fields()) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

double Read(const NavMeshBuildSettings& settings, const FieldSpec& field) {
    // Both member types widen to double, so one range check serves float and int fields.
    return std::visit([&](auto member) { return static_cast<double>(settings.*member); }, field.member);
}

bool InRange(const FieldSpec& field, double value) {
    return std::isfinite(value) && value >= field.minimum && value <= field.maximum;
}

std::string RangeError(const FieldSpec& field, double value) {
    return "nav mesh settings: field '" + std::string(field.name) + "' is " + std::to_string(value) +
           ", outside [" + std::to_string(field.minimum) + ", " + std::to_string(field.maximum) + "]";
}

// Applies one JSON value to its field; returns an error message, empty when it was taken.
std::string Apply(NavMeshBuildSettings& settings, const FieldSpec& field, const nlohmann::json& value) {
    // A float field also takes whole numbers, so 12 is fine for edgeMaxLen, but an int field
    // refuses 8.0 because the JSON library stores it as a floating-point number.
    const bool wantsInteger = std::holds_alternative<IntField>(field.member);
    const bool typeMatches = wantsInteger ? value.is_number_integer() : value.is_number();
    if (!typeMatches) {
        return "nav mesh settings: field '" + std::string(field.name) + "' must be " +
               (wantsInteger ? "an integer" : "a number") + ", got " + value.type_name();
    }
    // The range is checked on the double before any narrowing: 3000000000 for regionMinSize stops
    // here, so get<int>() is not asked for a value that int cannot hold.
    const double number = value.get<double>();
    if (!InRange(field, number)) return RangeError(field, number);
    if (wantsInteger) {
        settings.*std::get<IntField>(field.member) = value.get<int>();
    } else {
        settings.*std::get<FloatField>(field.member) = value.get<float>();
    }
    return {};
}

}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::FromJson(const nlohmann::json& json) {
    NavMeshBuildSettings settings;
    if (!json.is_object()) {
        Debug::LogError(std::string("nav mesh settings: expected an object, got ") + json.type_name());
        return settings;
    }
    // A rejected entry costs only itself: the loop goes on, and fields taken before or after it
    // keep their new values.
    for (const auto& [name, value] : json.items()) {
        const FieldSpec* field = FindField(name);
        if (field == nullptr) {
            Debug::LogError("nav mesh settings: unknown field '" + name + "'");
            continue;
        }
        const std::string error = Apply(settings, *field, value);
        if (!error.empty()) Debug::LogError(error);
    }
    return settings;
}

bool NavMeshBuildSettings::Validate() const {
    // The members are public and can be set without FromJson, so the current values are read back
    // through the table.
    for (const FieldSpec& field : Fields()) {
        const double value = Read(*this, field);
        if (!InRange(field, value)) {
            Debug::LogError(RangeError(field, value));
            return false;
        }
    }
    return true;
}

}  // namespace platform
