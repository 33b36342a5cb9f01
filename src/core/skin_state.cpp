/*
 * Registers the worn colour and the three unlock flags as named fields of the record.
 */
#include "core/skin_state.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(SkinState) {
    type.Field("CurrentColor", &SkinState::CurrentColor);
    type.Field("FirstColor", &SkinState::FirstColor);
    type.Field("SecondColor", &SkinState::SecondColor);
    type.Field("ThirdColor", &SkinState::ThirdColor);
}
