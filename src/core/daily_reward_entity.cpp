/*
 * Registers the fields of one daily reward, so a list of days can come from data.
 */
#include "core/daily_reward_entity.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(DailyRewardEntity) {
    type.Field("isSkin", &DailyRewardEntity::isSkin);
    type.Field("Value", &DailyRewardEntity::Value);
    type.Field("AlternativeValue", &DailyRewardEntity::AlternativeValue);
}
