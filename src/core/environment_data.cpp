/*
 * Registers a marker component that has no fields to load.
 */
#include "core/environment_data.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(EnvironmentData) {}
