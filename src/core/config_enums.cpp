/*
 * Registers the names that data may use for the configuration enums; each number must match its
 * enumerator in the header.
 */
#include "core/config_enums.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(CurrencyTypeEnum, {"NoCurrency", 0}, {"Coins", 1}, {"Keys", 2}, {"CoinsAndKeys", 3});
VANTOR_REGISTER_ENUM(LoseAdsMechanicType, {"None", 0}, {"Skip", 1}, {"Revive", 2});
VANTOR_REGISTER_ENUM(WinAdsMechanicType, {"None", 0}, {"CoinsMultiply", 1}, {"Accumulation", 2},
                     {"BothMechanics", 3});
VANTOR_REGISTER_ENUM(ProgressTypeEnum, {"None", 0}, {"ProgressBar", 1}, {"Semaphore", 2});
