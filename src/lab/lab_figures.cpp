/*
 * Turns the files that lab sessions leave behind into means with 95 % intervals for each cohort
 * and profile. MergeLab walks the plan, sets aside sessions that did not end well or lack a
 * closing line, and has ReadSession sum the others' lines by level. LevelValues and SessionValues
 * reduce each session to one number per figure, so the session, not the round, is the unit that
 * Estimate works on. Figures of a whole session share the same maps under level 0.
 */
#include "lab/lab_figures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

#include <nlohmann/json.hpp>

#include "lab/lab_runner.h"

namespace fs = std::filesystem;

namespace {

// Two-sided 95 % quantiles of Student's t for 1 to 30 degrees of freedom; beyond, the normal's.
constexpr double kStudent95[] = {12.706, 4.303, 2.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                 2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                 2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};

// The table starts at one degree, hence the shift: degree 1 reads element 0, degree 30 the last
// one, and 31 gets 1.96. Zero degrees, a single session, gives 0 and so an interval with no width.
double Student95(int degrees) {
    if (degrees <= 0) return 0;
    if (degrees <= static_cast<int>(std::size(kStudent95))) return kStudent95[degrees - 1];
    return 1.96;
}

struct LevelRounds {
    int rounds = 0;
    int wins = 0;
    double cycles = 0;
    double seconds = 0;
    double destroyed = 0;
    // The last round's figures at that level.
    nlohmann::json last;
};

// The map is sorted by level, which SessionValues uses to find the highest one. `closing` stays
// null until a closing line is read, and that null marks a session cut short.
struct SessionRecord {
    std::map<int, LevelRounds> levels;
    nlohmann::json closing;
};

// A missing or non-numeric figure counts as 0, so it still enters the sums and means.
double Number(const nlohmann::json& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_number() ? found->get<double>() : 0.0;
}

std::optional<SessionRecord> ReadSession(const fs::path& file, std::string& problem) {
    std::ifstream in(file);
    if (!in) {
        problem = "no level lines";
        return std::nullopt;
    }
    SessionRecord record;
    std::string text;
    while (std::getline(in, text)) {
        // With exceptions off, a broken line parses to a discarded value, which is not an object
        // and is skipped. A line cut off mid-write thus costs only itself.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        // Tested before "level", so a line holding both is taken as the closing line and not
        // counted as a round.
        if (line.contains("session")) {
            record.closing = line;
            continue;
        }
        if (!line.contains("level")) continue;
        // Several rounds at one level add up in one entry: a loss and then a win at level 3 give 2
        // rounds and 1 win, a win rate of 0.5.
        LevelRounds& level = record.levels[static_cast<int>(Number(line, "level"))];
        ++level.rounds;
        level.wins += line.value("result", "") == "win" ? 1 : 0;
        level.cycles += Number(line, "cycles");
        level.seconds += Number(line, "duration");
        if (line.contains("destroyed") && line["destroyed"].is_array()) {
            for (const auto& count : line["destroyed"])
                level.destroyed += count.is_number() ? count.get<double>() : 0;
        }
        level.last = line;
    }
    if (record.closing.is_null()) {
        problem = "its closing line is missing";
        return std::nullopt;
    }
    return record;
}

// The per-level figures of one session at one level.
std::map<std::string, double> LevelValues(const LevelRounds& level) {
    const double rounds = std::max(1, level.rounds);
    // Bots per cycle is a ratio of sums, not a mean of each round's ratio: rounds of 3 and 5
    // cycles with 12 bots destroyed give 12 / 8 = 1.5. From "score" on, the values come from the
    // last round alone and are not averaged.
    return {{"winRate", level.wins / rounds},
            {"cycles", level.cycles / rounds},
            {"seconds", level.seconds / rounds},
            {"destroyedPerCycle", level.cycles > 0 ? level.destroyed / level.cycles : 0},
            {"score", Number(level.last, "score")},
            {"coinsBanked", Number(level.last, "coinsBanked")},
            {"keys", Number(level.last, "keys")},
            {"accumulation", Number(level.last, "accumulation")},
            {"skinsOwned", Number(level.last, "skinsOwned")}};
}

// Needs a record that passed ReadSession, whose closing line holds "session". Without "ads" or
// "windowsOpened" an empty object stands in and their figures become 0.
std::map<std::string, double> SessionValues(const SessionRecord& record) {
    const nlohmann::json& session = record.closing["session"];
    const nlohmann::json ads = session.value("ads", nlohmann::json::object());
    const nlohmann::json opened = session.value("windowsOpened", nlohmann::json::object());
    double windows = 0;
    for (const auto& [name, count] : opened.items()) windows += count.is_number() ? count.get<double>() : 0;
    // Offers are counted by openings of these three windows, which are also part of the total
    // above.
    const double offers =
        Number(opened, "adsChests") + Number(opened, "prizeMachine") + Number(opened, "dailies");
    return {{"interstitials", Number(ads, "interstitials")},
            {"banners", Number(ads, "banners")},
            {"rewardedOffersSeen", offers},
            {"rewardedTaken", Number(ads, "rewarded")},
            {"windowsOpened", windows},
            {"levelReached", record.levels.empty() ? 0 : record.levels.rbegin()->first}};
}

}  // namespace

// The half width is t * s / sqrt(n), with s taken over n - 1. For 2 and 4 the mean is 3, s is
// 1.414 and t is 12.706, so the interval runs from -9.706 to 15.706. No values give a default
// estimate with 0 sessions.
LabEstimate Estimate(const std::vector<double>& values) {
    LabEstimate estimate;
    estimate.sessions = static_cast<int>(values.size());
    if (values.empty()) return estimate;
    const double n = static_cast<double>(values.size());
    estimate.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0;
    for (double value : values) squares += (value - estimate.mean) * (value - estimate.mean);
    // One value has no spread, and the test avoids dividing by n - 1 = 0.
    const double spread = values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0;
    const double half = Student95(estimate.sessions - 1) * spread / std::sqrt(n);
    estimate.low = estimate.mean - half;
    estimate.high = estimate.mean + half;
    return estimate;
}

// The names must match the keys that LevelValues and SessionValues produce. The flag is true for
// figures kept per level and false for those stored once per session under level 0.
const std::vector<LabFigureKind>& LabFigureKinds() {
    static const std::vector<LabFigureKind> kKinds = {
        {"winRate", "Win rate", true},
        {"cycles", "Cycles per level", true},
        {"seconds", "Seconds per level", true},
        {"destroyedPerCycle", "Bots destroyed per cycle", true},
        {"score", "Score", true},
        {"coinsBanked", "Coins banked", true},
        {"keys", "Keys", true},
        {"accumulation", "Accumulation progress (%)", true},
        {"skinsOwned", "Skins owned", true},
        {"interstitials", "Interstitials shown", false},
        {"banners", "Banners shown", false},
        {"rewardedOffersSeen", "Rewarded offers seen", false},
        {"rewardedTaken", "Rewarded videos taken", false},
        {"windowsOpened", "Windows opened", false},
        {"levelReached", "Level reached", false},
    };
    return kKinds;
}

LabFigures MergeLab(const fs::path& dir, const LabPlan& plan) {
    LabFigures result;
    for (const std::string& cohort : plan.cohorts) {
        for (const std::string& profile : plan.profiles) {
            LabGroupFigures group;
            group.cohort = cohort;
            group.profile = profile;
            std::map<std::string, std::map<int, std::vector<double>>> values;
            for (const LabSession& session : plan.Sessions()) {
                if (session.cohort != cohort || session.profile != profile) continue;
                std::string problem;
                std::ifstream end(lab::EndFile(dir, session));
                std::string ending;
                std::getline(end, ending);
                // A missing end file and an empty one both leave `ending` empty, so they are
                // reported alike.
                if (ending.empty()) {
                    result.leftOut.push_back(session.id + ": missing (never ended)");
                    continue;
                }
                if (!lab::SessionSucceeded(dir, session)) {
                    result.leftOut.push_back(session.id + ": " + ending);
                    continue;
                }
                const std::optional<SessionRecord> record =
                    ReadSession(lab::LevelsFile(dir, session), problem);
                if (!record) {
                    result.leftOut.push_back(session.id + ": " + problem);
                    continue;
                }
                ++result.sessionsUsed;
                // Each session adds one value per level it played, whatever its number of rounds.
                // Win rates of 1 in 4 and 1 in 1 average to 0.625, not to 2 / 5.
                for (const auto& [level, rounds] : record->levels) {
                    for (const auto& [name, value] : LevelValues(rounds))
                        values[name][level].push_back(value);
                }
                for (const auto& [name, value] : SessionValues(*record)) values[name][0].push_back(value);
            }
            for (const auto& [name, levels] : values) {
                // The list holds only sessions that played this level, so higher levels may rest
                // on fewer sessions and get wider intervals.
                for (const auto& [level, list] : levels) {
                    // Every figure is a count or a share: its interval stays within what it can be.
                    LabEstimate estimate = Estimate(list);
                    estimate.low = std::max(0.0, estimate.low);
                    if (name == "winRate") estimate.high = std::min(1.0, estimate.high);
                    group.figures[name][level] = estimate;
                }
            }
            // Levels come in ascending order and the mean must be strictly below a half: 0.8, 0.5
            // and 0.4 at levels 1 to 3 give 3. A group with no usable session has nothing to loop
            // over and keeps the field's initial value.
            for (const auto& [level, estimate] : group.figures["winRate"]) {
                if (estimate.mean < 0.5) {
                    group.firstLevelBelowHalf = level;
                    break;
                }
            }
            result.groups.push_back(std::move(group));
        }
    }
    return result;
}
