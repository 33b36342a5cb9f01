// The referee through whole zone cycles in the fixture arena: zone and group choice, the stages,
// both end-of-cycle sequences with their waits, survivors marked outside, the bots' names and
// order, reset positions by stage, the radius rule, the nickname shortfall and the revive.
#include <algorithm>
#include <set>

#include "core/levels_preset.h"
#include "platform/anim/animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/reflect/template.h"
#include "platform/time/time.h"
#include "platform/ui/text_mesh_3d.h"
#include "round/countdown_data.h"
#include "round/game_gui.h"
#include "round/safe_zone_data.h"
#include "round/safe_zone_timer.h"
#include "round/safe_zones_controller.h"
#include "round/vantors_game_manager.h"
#include "round_fixture.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/safe_zone_agent.h"
#include "vehicles/vantor_controller.h"

using platform::Time;
using platform::Vector3;

namespace {

// Plays rounds in an arena built from ArenaOptions and checks the referee's state between frames.
// A typical test loads the arena, starts the level, says with SetInside who stands in the zone (-1
// is the player, 0 and up are bots), runs to the cycle's end and waits for a game state, a
// destroyed bot or the next countdown. Survivors are marked outside again for the new zone, so a
// test that wants them to survive once more has to set them inside in each cycle. Waits are
// measured from the time RunToCycleEnd returns, with kFrame as the slack for changes seen a frame
// late.
constexpr float kFrame = 0.021f;

// A missing marker or body counts as hidden, so a false result alone doesn't prove that the marker
// exists. The flag read is the body's own, whatever its parents' state.
bool MarkerShown(const CountdownData* marker) {
    return marker && marker->Proxy && marker->Proxy->activeSelf();
}

// Critical is read from the animator's current state on layer 0, not from the referee's flags, so
// it shows that the stage really reached the marker. A missing marker or animator counts as not
// critical.
bool MarkerCritical(const CountdownData* marker) {
    return marker && marker->CountdownAnimator &&
           marker->CountdownAnimator->GetCurrentAnimatorStateInfo(0).IsName(CountdownData::CRITICAL_STATE);
}

TEST_F(RoundTest, TheFirstZoneIsNeverInTheStartGroupAndConsecutiveZonesChangeGroup) {
    ArenaOptions options;
    options.groups = 3;
    options.startGroup = 1;
    Load(options);
    SafeZonesController& controller = Controller();
    EXPECT_NE(controller._nextZoneGroupId, 1);
    int active = 0;
    for (const auto& group : controller.Groups)
        for (const auto& zone : group.SafeZones) active += zone->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1) << "only the chosen zone is active";
    std::multiset<int> drawn;
    // Leaving out group 1 gives groups 0 and 2 about 300 draws each. The floor of 240 is about
    // five standard deviations lower, so an even draw practically can't fail while a lopsided one
    // does.
    for (int i = 0; i < 600; ++i) drawn.insert(controller.GenerateNextGroup(1));
    EXPECT_EQ(drawn.count(1), 0u);
    EXPECT_GT(drawn.count(0), 240u);
    EXPECT_GT(drawn.count(2), 240u);
    // Repeated because a single change could be luck: with three groups, a free choice would still
    // change group two times in three.
    for (int i = 0; i < 20; ++i) {
        const int before = controller._nextZoneGroupId;
        controller.ActivateNextZone();
        EXPECT_NE(controller._nextZoneGroupId, before);
    }
}

// With two groups, avoiding the last one leaves a single choice. Four cycles give five entries,
// and comparing neighbours proves the alternation without knowing which group came first.
TEST_F(RoundTest, WithTwoGroupsSurvivedCyclesAlternateBetweenThem) {
    ArenaOptions options;
    options.cycle = 1;
    Load(options);
    StartLevel();
    std::vector<int> groups{Controller()._nextZoneGroupId};
    for (int cycle = 0; cycle < 4; ++cycle) {
        // Everyone survives: the player and every bot are inside at the cycle's end.
        for (int bot = -1; bot < static_cast<int>(Controller().Bots.size()); ++bot) SetInside(bot, true);
        RunToCycleEnd();
        // Stops here when no new countdown starts, since the group id read next would still be the
        // old one.
        ASSERT_TRUE(AwaitNextCycle());
        groups.push_back(Controller()._nextZoneGroupId);
    }
    for (std::size_t i = 1; i < groups.size(); ++i) EXPECT_NE(groups[i], groups[i - 1]) << i;
    EXPECT_EQ(DestroyedBots(), 0);
}

TEST_F(RoundTest, ShortCyclesStartTheirStagesInTheFirstFrameWarningFirst) {
    struct Case {
        float cycle;
        bool warning;
        bool critical;
    };
    // With the fixture's default stage times, a cycle no longer than a stage's time opens in that
    // stage: 4 s lies within both, 10 s within the warning alone, 12 s within neither.
    for (const Case& c : {Case{4, true, true}, Case{10, true, false}, Case{12, false, false}}) {
        SCOPED_TRACE(c.cycle);
        ArenaOptions options;
        options.cycle = c.cycle;
        Load(options);
        StartLevel();
        SetInside(-1, true);
        engine.Frame();
        SafeZonesController& controller = Controller();
        EXPECT_EQ(controller._invokedWarningStageCountdown, c.warning);
        EXPECT_EQ(controller._invokedCriticalStageCountdown, c.critical);
        CountdownData* marker = controller._playerCountdown.get();
        // Critical never shows the body: a shown critical marker had its warning first.
        EXPECT_EQ(MarkerShown(marker), c.warning);
        EXPECT_EQ(MarkerCritical(marker), c.critical);
        // Holds in the 12 s case as well, where the marker's body is hidden: the effect follows
        // the player's zone status, not the stage.
        EXPECT_TRUE(marker->OkFX->activeSelf());
        CountdownData* bot = controller._botsCountDowns[0].get();
        EXPECT_EQ(MarkerShown(bot), c.warning);
        if (c.warning) {
            EXPECT_TRUE(bot->FailFX->activeSelf()) << "bots are outside";
        }
    }
}

TEST_F(RoundTest, PlayerOutsideLosesTwoSecondsAfterTheTimerWithNoBotTouched) {
    Load();
    StartLevel();
    // Everyone is outside, so the player and the bots would both be due for destruction. The
    // player's loss is settled first and the bots are left alone.
    SetInside(-1, false);
    for (int bot = 0; bot < 3; ++bot) SetInside(bot, false);
    const float end = RunToCycleEnd();
    // The car is locked as soon as the timer ends, two seconds before the Fail state arrives.
    EXPECT_TRUE(PlayerCar()._lockedMovement);
    ASSERT_TRUE(
        RunUntil([this] { return !States().empty() && States().back().first == GameState::Fail; }, 5));
    // The state's own timestamp is compared, not the time at which the wait noticed it.
    EXPECT_NEAR(States().back().second - end, 2.0f, kFrame);
    EXPECT_EQ(DestroyedBots(), 0);
    for (const auto& car : Controller()._carsControllersBots) EXPECT_FALSE(car->_lockedMovement);
    EXPECT_TRUE(
        round->MainCamAnimator == nullptr ||
        round->MainCamAnimator->GetCurrentAnimatorStateInfo(0).IsName(VantorsGameManager::POST_PROCESS_FAIL));
    EXPECT_EQ(Controller()._playerCountdown.get(), nullptr) << "the player's marker is removed";
    // No bot was destroyed, so the one explosion is the player's.
    EXPECT_EQ(ChildrenNamed("explosion_fx"), 1);
    EXPECT_TRUE(Controller()._invokedWarningStageCountdown) << "the stage flags stay set";
    EXPECT_TRUE(manager->GameOver);
}

TEST_F(RoundTest, TheWinComesTwoSecondsAfterTheTimerOnceEveryBotIsDestroyed) {
    ArenaOptions options;
    options.cycle = 2;
    Load(options);
    StartLevel();
    // First cycle: bot 0 survives, the others are destroyed 2 s after the timer.
    SetInside(-1, true);
    // Bots 1 and 2 are not set inside, so they still count as outside and are the two destroyed
    // below.
    SetInside(0, true);
    const float first = RunToCycleEnd();
    // Read at the timer's end, before the next zone is chosen, so that the change of group can be
    // checked afterwards.
    const int groupBefore = Controller()._nextZoneGroupId;
    RunUntil([this] { return DestroyedBots() > 0; }, 5);
    EXPECT_NEAR(Time::time() - first, 2.0f, kFrame);
    EXPECT_EQ(DestroyedBots(), 2);
    EXPECT_EQ(ChildrenNamed("explosion_fx"), 2);
    // Losing two of three bots must not end the round: no state may have followed Start.
    EXPECT_TRUE(States().empty() || States().back().first == GameState::Start);
    ASSERT_TRUE(RunUntil([this] { return Controller()._countdownRunning; }, 5));
    EXPECT_NEAR(Time::time() - first, 4.0f, kFrame) << "the next zone 4 s after the timer";
    EXPECT_NE(Controller()._nextZoneGroupId, groupBefore);
    // Second cycle: the survivor is caught outside; the bots destroyed earlier still count.
    RunSeconds(0.52f);
    // The wait above matters: survivors are still marked outside about half a second into the new
    // cycle, which would undo an earlier SetInside. Bot 0 is left outside on purpose.
    SetInside(-1, true);
    const float second = RunToCycleEnd();
    ASSERT_TRUE(
        RunUntil([this] { return !States().empty() && States().back().first == GameState::Done; }, 5));
    EXPECT_NEAR(States().back().second - second, 2.0f, kFrame);
    // Two bots from the first cycle and one from the second.
    EXPECT_EQ(DestroyedBots(), 3);
    const int group = Controller()._nextZoneGroupId;
    // After a survived cycle the next zone would follow two seconds after the destruction, so five
    // seconds are enough to show that none comes.
    RunSeconds(5);
    EXPECT_FALSE(Controller()._countdownRunning) << "no further zone after a win";
    EXPECT_EQ(Controller()._nextZoneGroupId, group);
    EXPECT_TRUE(cameras[1]->gameObject().activeSelf()) << "the zone camera stays on";
    EXPECT_TRUE(PlayerCar()._lockedMovement);
}

TEST_F(RoundTest, SurvivorsAreMarkedOutsideForTheNextCycleAndTheirMarkersComeBackAtTheWarning) {
    ArenaOptions options;
    // Six seconds with the warning at 4 leave two quiet seconds at the start of a cycle, in which
    // the markers have to stay hidden.
    options.cycle = 6;
    options.warning = 4;
    options.critical = 1;
    Load(options);
    StartLevel();
    SetInside(-1, true);
    for (int bot = 0; bot < 3; ++bot) SetInside(bot, true);
    std::vector<int> exits(3, 0);
    for (int bot = 0; bot < 3; ++bot)
        Controller()._botsAgents[static_cast<std::size_t>(bot)]->OnSafeZoneExit.AddListener(
            [&exits, bot] { ++exits[bot]; });
    const float end = RunToCycleEnd();
    // Just past the two-second point at which the bots' fate is settled, and well before the next
    // zone at four.
    RunSeconds(2.1f);
    EXPECT_FALSE(Controller()._botsAgents[0]->SafeZoneStatus) << "spared bots are marked outside at once";
    EXPECT_FALSE(MarkerShown(Controller()._botsCountDowns[0].get()));
    // Both are put back inside so that the second marking has something to change. Otherwise the
    // checks below would pass on the first marking alone.
    SetInside(-1, true);
    SetInside(0, true);
    ASSERT_TRUE(RunUntil([&] { return Time::time() - end >= 4.5f; }, 5));
    engine.Frame();
    EXPECT_FALSE(PlayerAgent().SafeZoneStatus) << "every survivor counts as outside of the new zone";
    EXPECT_FALSE(Controller()._botsAgents[0]->SafeZoneStatus);
    // Bot 0 leaves twice: once when it is spared at 2 s, and again about half a second into the
    // new cycle after being put back inside.
    EXPECT_EQ(exits[0], 2);
    EXPECT_FALSE(MarkerShown(Controller()._playerCountdown.get()));
    // The new countdown starts 4 s after the old one ended and needs 2 s to reach the warning, so
    // this takes about 1.5 s of the 6 allowed.
    ASSERT_TRUE(RunUntil([this] { return Controller()._invokedWarningStageCountdown; }, 6));
    EXPECT_TRUE(MarkerShown(Controller()._botsCountDowns[0].get()));
    EXPECT_TRUE(Controller()._botsCountDowns[0]->FailFX->activeSelf());
}

TEST_F(RoundTest, BotsAreNamedInSpawnOrderWithTheShuffledNicknames) {
    ArenaOptions options;
    options.bots = 5;
    Load(options);
    StartLevel();
    SafeZonesController& controller = Controller();
    ASSERT_EQ(controller.Bots.size(), 5u);
    // One index ties together a bot, its car controller, its spawn point, its marker and its
    // nickname. Reordering one of these lists without the others breaks the match.
    for (int i = 0; i < 5; ++i) {
        AICarController& bot = *controller.Bots[static_cast<std::size_t>(i)];
        EXPECT_EQ(bot.gameObject().name, "bot_" + std::to_string(i));
        EXPECT_EQ(bot.CarID, i);
        EXPECT_EQ(controller._carsControllersBots[static_cast<std::size_t>(i)]->CarID, i);
        const Vector3 spawn = controller.SpawnPoints[static_cast<std::size_t>(i)]->position();
        EXPECT_NEAR(bot.transform().position().x, spawn.x, 1e-3f);
        EXPECT_EQ(controller._botsCountDowns[static_cast<std::size_t>(i)]->TextCountdown->text,
                  round->Nicknames[static_cast<std::size_t>(i)])
            << "bot i carries nickname i of the freshly shuffled list";
    }
    // Sorted in a copy, because the list's own order is the one the bots were named by. The
    // comparison shows that shuffling neither lost nor doubled a name; five bots leave the sixth
    // unused.
    std::vector<std::string> sorted = round->Nicknames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Ace", "Bolt", "Cruz", "Dash", "Echo", "Flint"}));
    EXPECT_EQ(ChildrenNamed("respawn_fx"), 0) << "respawn flashes go under the controller's object";
    EXPECT_EQ(controller.transform().children().size(), 5u);
    EXPECT_EQ(controller._playerCountdown->TextCountdown->text, manager->GetPlayerNickname());
}

TEST_F(RoundTest, ANicknameListShorterThanTheSpawnPointsIsFilledWithGeneratedNames) {
    ArenaOptions options;
    options.bots = 4;
    options.nicknames = {"Ace", "Bolt"};
    Load(options);
    StartLevel();
    std::vector<std::string> names;
    for (const auto& marker : Controller()._botsCountDowns) names.push_back(marker->TextCountdown->text);
    // Generated names count from one, so index 2 gives "Bot3". The first two names are left
    // unchecked because their order is shuffled.
    EXPECT_EQ(names[2], "Bot3");
    EXPECT_EQ(names[3], "Bot4");
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "4 spawn points but only 2 nicknames"), 1u);
}

TEST_F(RoundTest, TheResetPositionFollowsTheStages) {
    ArenaOptions options;
    options.cycle = 3;
    options.warning = 2;
    options.critical = 1;
    Load(options);
    StartLevel();
    SafeZonesController& controller = Controller();
    const Vector3 spawn = controller.PlayerDefaultSpawnPoint->position();
    // Looks the group up at each call, so it follows _nextZoneGroupId instead of keeping the group
    // of the moment it was made.
    const auto resetOf = [&] {
        return controller.Groups[static_cast<std::size_t>(controller._nextZoneGroupId)]
            .ResetPointForGroup->position();
    };
    EXPECT_EQ(controller.GetResetPosition(), spawn);
    ASSERT_TRUE(RunUntil([&] { return controller._invokedWarningStageCountdown; }, 3));
    EXPECT_EQ(controller.GetResetPosition(), resetOf());
    // With the player inside, the cycle ends in the bot-destruction sequence and not in a loss,
    // which is the stage checked last.
    SetInside(-1, true);
    RunToCycleEnd();
    engine.Frame();
    EXPECT_EQ(controller.GetResetPosition(), spawn) << "during the bot-destruction sequence";
}

TEST_F(RoundTest, AGroupWithoutAResetPointAlwaysResetsToTheDefaultSpawn) {
    ArenaOptions options;
    options.resetPoints = false;
    options.cycle = 1;
    Load(options);
    StartLevel();
    engine.Frame();
    // Before the warning the default spawn is the answer for any group, so the check below means
    // something only once this stage has begun.
    ASSERT_TRUE(Controller()._invokedWarningStageCountdown);
    EXPECT_EQ(Controller().GetResetPosition(), Controller().PlayerDefaultSpawnPoint->position());
}

TEST_F(RoundTest, TheRadiusGrowsOrShrinksAfterSurvivedCyclesWithinItsLimits) {
    struct Case {
        float delta;
        platform::Vector2 limits;
        // These values count from the upper limit of 30, not from the first zone's 10. Two cycles
        // at -5 give 30 - 10 = 20; at -12 they give 6, raised to the minimum of 8; at +1 the
        // radius is held at 30.
        float afterTwo;
    };
    // The last case shrinks past the limits' minimum: it stops at the smallest radius a car stops in.
    for (const Case& c :
         {Case{1, {1, 30}, 30}, Case{-12, {8, 30}, 8}, Case{-5, {1, 30}, 20}, Case{-20, {1, 30}, 2.5f}}) {
        ArenaOptions options;
        options.cycle = 1;
        options.deltaRadius = c.delta;
        options.radiusLimits = c.limits;
        Load(options);
        StartLevel();
        SafeZoneData* first = Controller()
                                  .Groups[static_cast<std::size_t>(Controller()._nextZoneGroupId)]
                                  .SafeZones[static_cast<std::size_t>(Controller()._nextZoneInGroupId)]
                                  .get();
        EXPECT_EQ(first->Radius, 10) << "the first zone keeps its own radius";
        for (int cycle = 0; cycle < 2; ++cycle) {
            // Set again in each cycle, since survivors of the last one were marked outside. A bot
            // left out would be destroyed, and a player left out would end the round.
            for (int bot = -1; bot < 3; ++bot) SetInside(bot, true);
            RunToCycleEnd();
            ASSERT_TRUE(AwaitNextCycle());
        }
        EXPECT_EQ(Controller().Radius, c.afterTwo) << c.delta;
        SafeZoneData* active = Controller()
                                   .Groups[static_cast<std::size_t>(Controller()._nextZoneGroupId)]
                                   .SafeZones[static_cast<std::size_t>(Controller()._nextZoneInGroupId)]
                                   .get();
        // Unlike the first zone, a later one takes over the referee's current radius.
        EXPECT_EQ(active->Radius, c.afterTwo);
    }
}

TEST_F(RoundTest, ZonePointsFillTheDiscAndTheRespawnPointIsAnotherZoneOfTheGroup) {
    Load();
    StartLevel();
    SafeZonesController& controller = Controller();
    // The field is the fixed centre; the method of nearly the same name returns a new random point
    // around it at each call.
    const Vector3 centre = controller._currentSafeZonePosition;
    int inner = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 point = controller.CurrentSafeZonePosition();
        EXPECT_EQ(point.y, centre.y);
        const float distance = glm::length(point - centre);
        EXPECT_LE(distance, controller.Radius + 1e-3f);
        inner += distance < controller.Radius / 2 ? 1 : 0;
    }
    // Half the radius encloses a quarter of the area, hence 0.25. Picking the distance evenly
    // would crowd the centre and give about 0.5. With 4000 points the tolerance is over four
    // standard deviations.
    EXPECT_NEAR(inner / 4000.0, 0.25, 0.03) << "spread evenly over the area";
    const auto& group = controller.Groups[static_cast<std::size_t>(controller._nextZoneGroupId)];
    // One minus the index gives the other zone (0 to 1, 1 to 0), which works because a group here
    // has two zones.
    const SafeZoneData* other =
        group.SafeZones[static_cast<std::size_t>(1 - controller._nextZoneInGroupId)].get();
    EXPECT_EQ(controller._respawnPoint, other->ZoneTransform->position());
    // The respawn position is scattered around the point, so it is held to the largest radius
    // allowed instead of an exact place.
    EXPECT_LE(glm::length(controller.CurrentSafeZoneRespawnPosition() - controller._respawnPoint),
              controller.RadiusLimits.y + 1e-3f);
    EXPECT_EQ(controller.GetBotResetPositionForCurrentZone(2), group.SpawnPoints[2]->position());
}

TEST_F(RoundTest, ARevivePutsTheCarBackAndTheLevelEndsByTheNormalRules) {
    ArenaOptions options;
    options.cycle = 2;
    Load(options);
    StartLevel();
    SetInside(-1, false);
    RunToCycleEnd();
    ASSERT_TRUE(RunUntil([this] { return manager->GameOver; }, 5));
    const int lostGroup = Controller()._nextZoneGroupId;
    manager->RevivePlayer();
    EXPECT_FALSE(manager->GameOver);
    SafeZonesController& controller = Controller();
    // No frame has run since the revive, so the new cycle, marker, unlocked car and cleared flags
    // have to be in place when RevivePlayer returns.
    EXPECT_TRUE(controller._countdownRunning) << "the next cycle starts";
    EXPECT_NE(controller._nextZoneGroupId, lostGroup);
    ASSERT_NE(controller._playerCountdown.get(), nullptr) << "a new marker";
    EXPECT_EQ(controller._playerCountdown->transform().parent(), &PlayerCar().transform());
    EXPECT_FALSE(PlayerCar()._lockedMovement);
    EXPECT_FALSE(PlayerAgent().SafeZoneStatus);
    EXPECT_FALSE(controller._invokedWarningStageCountdown);
    engine.Frame();
    const Vector3 car = PlayerCar().transform().position();
    EXPECT_NEAR(car.x, controller.PlayerDefaultSpawnPoint->position().x, 0.5f);
    EXPECT_NEAR(car.z, controller.PlayerDefaultSpawnPoint->position().z, 0.5f);
    // Height is dropped from both directions so that a slope or a raised zone can't spoil the
    // comparison. A dot product of 0.95 allows about 18 degrees.
    Vector3 towards = controller.GetRealCurrentZone() - car;
    towards.y = 0;
    Vector3 nose = PlayerCar().transform().forward();
    nose.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(towards), glm::normalize(nose)), 0.95f) << "facing the active zone";
    EXPECT_TRUE(
        round->MainCamAnimator == nullptr ||
        round->MainCamAnimator->GetCurrentAnimatorStateInfo(0).IsName(VantorsGameManager::POST_PROCESS_IDLE));
    // The marker follows the agent again, and the level ends by the normal rules: a win this time.
    SetInside(-1, true);
    EXPECT_TRUE(controller._playerCountdown->OkFX->activeSelf());
    // The bots were spared by the player's loss and are still outside, so this cycle destroys them
    // and ends in Done.
    RunToCycleEnd();
    ASSERT_TRUE(RunUntil([this] { return manager->GameOver; }, 5));
    EXPECT_EQ(States().back().first, GameState::Done);
    manager->RevivePlayer();
    EXPECT_FALSE(Controller()._countdownRunning) << "a revive after a win starts nothing";
}

TEST_F(RoundTest, TheZoneTimerOnTheGameScreenShowsTheCycle) {
    ArenaOptions options;
    options.cycle = 20;
    Load(options);
    StartLevel();
    engine.Frame();
    EXPECT_EQ(gui->SafeZoneTimer->TimerText(), "20");
    RunSeconds(10.45f);
    // The text rounds to the nearest second and keeps two digits: about 9.5 s left shows "10", and
    // a quarter of a second later about 9.3 s shows "09".
    EXPECT_EQ(gui->SafeZoneTimer->TimerText(), "10");
    RunSeconds(0.25f);
    EXPECT_EQ(gui->SafeZoneTimer->TimerText(), "09");
}

}  // namespace

namespace {

TEST_F(RoundTest, ALevelBreakingTheLimitsIsRefusedAtLoadNamingTheLimit) {
    struct Case {
        int groups;
        int zones;
        const char* limit;
    };
    // This has to run before the loop, which loads its levels directly through the manager and not
    // through Load.
    engine.Frame();  // the manager's start-up
    for (const Case& c : {Case{1, 2, "it has 1 zone group; a level needs at least 2"},
                          Case{2, 1, "zone group 0 has 1 zone; each group needs at least 2"}}) {
        SCOPED_TRACE(c.limit);
        ArenaOptions options;
        options.groups = c.groups;
        options.zonesPerGroup = c.zones;
        // Turns loading from resources off, so that level 0 is the arena put into the list below.
        cohort->LevelsPreset->UseResourcesLoading = false;
        cohort->LevelsPreset->NonResourcesLevels = {
            platform::TemplateRef(std::make_shared<const platform::Template>("arena", ArenaJson(options)))};
        // Clears the previous case's messages, so that the count of one belongs to this load
        // alone.
        log.Clear();
        manager->LoadLevel(0);
        EXPECT_EQ(log.Count(platform::LogLevel::Error, std::string("is refused: ") + c.limit), 1u);
    }
}

}  // namespace

namespace {

TEST_F(RoundTest, ALevelStartedInTheFrameItWasLoadedIsPreparedFirst) {
    Load();
    // The next level is loaded and started before its components ran their first frame.
    manager->LoadLevel(0);
    // No frame separates this from the load, so StartGame itself has to see that the bots, the
    // player's marker and the first zone are ready.
    manager->StartGame();
    SafeZonesController& controller = Controller();
    EXPECT_TRUE(controller._countdownRunning);
    EXPECT_EQ(controller.Bots.size(), 3u);
    ASSERT_NE(controller._playerCountdown.get(), nullptr);
    EXPECT_NE(controller._nextZoneGroupId, controller.StartGroupId);
    // Now the components get their first frames, which must not repeat the preparation already
    // done.
    engine.RunFrames(3);
    int active = 0;
    for (const auto& group : controller.Groups)
        for (const auto& zone : group.SafeZones) active += zone->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1) << "its own first frame chooses no second zone";
}

}  // namespace
