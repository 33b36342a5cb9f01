// YandexAppMetricaService: the game's wrapper of the AppMetrica-style client: named level events
// with their parameters, each flushed at once, the consent switch of statistics sending and the
// error report. The game never starts the client; every call does nothing until it has been
// activated outside the game's code. Every call is guarded: a client failure is logged and the
// game goes on. Main thread only.
#pragma once

#include <exception>

enum class LevelResult;

class YandexAppMetricaService {
public:
    // "level_start" with "level".
    static void SendStartLevel(int level);
    // "level_finish" with "level", "result" (the LevelResult name), "time" and "progress".
    static void SendFinishLevel(int level, LevelResult levelResult, int time, int progress);
    static void SetConsent(bool value);
    static void LogException(const std::exception& exception);
};
