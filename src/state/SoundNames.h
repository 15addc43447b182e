#pragma once
// The sounds the code plays by name, one set per sound player. The names are the records' names in
// the sound tables (assets/sounds), odd spellings included.

#include <string_view>

/// The race player's sounds (GamePlayAudioManager, table sounds/race.json).
namespace RaceSounds {

inline constexpr std::string_view Theme = "Theme";
inline constexpr std::string_view BikeEngine = "BikeEngine";
inline constexpr std::string_view BikeIdel = "BikeIdel";
inline constexpr std::string_view StartCountDown = "StartCountDown";
inline constexpr std::string_view LetsGetReadyToRumble = "LetsGetReadyToRumble";
inline constexpr std::string_view Checkpoint = "Checkpoint";
inline constexpr std::string_view Explosion = "Explosion";
inline constexpr std::string_view ExplosionSoundGround = "ExplosionSoundGround";
inline constexpr std::string_view CrowdApplase = "Crowd Applase";
inline constexpr std::string_view NoFreakingWay = "NoFreakingWay";
inline constexpr std::string_view YourOnFire = "YourOnFire";
inline constexpr std::string_view Unstoppable = "Unstoppable";
inline constexpr std::string_view GameOver = "GameOver";
inline constexpr std::string_view YouLose = "YouLose";
inline constexpr std::string_view WeMustKeepGoing = "WeMustKeepGoing";
inline constexpr std::string_view leaderBoard = "leaderBoard";
inline constexpr std::string_view Sheild = "Sheild";
inline constexpr std::string_view Wood1 = "Wood1";
inline constexpr std::string_view Wood2 = "Wood2";
inline constexpr std::string_view Wood3 = "Wood3";
inline constexpr std::string_view Wood4 = "Wood4";
/// The crash sounds of a broken crate, one picked at random.
inline constexpr std::string_view CrateCrashes[] = {Wood1, Wood2, Wood3, Wood4};
inline constexpr std::string_view Win = "Win";
inline constexpr std::string_view Win1 = "Win1";
inline constexpr std::string_view MegaWin = "MegaWin";
inline constexpr std::string_view Congratulations = "Congratulations";
inline constexpr std::string_view OnARoll = "OnARoll";
// Opponent hit banners and the rear-hit warnings.
inline constexpr std::string_view Amazing = "Amazing";
inline constexpr std::string_view OhYeah = "OhYeah";
inline constexpr std::string_view Perfect = "Perfect";
inline constexpr std::string_view Boom = "Boom";
inline constexpr std::string_view Terrific = "Terrific";
inline constexpr std::string_view Ouch = "Ouch";
inline constexpr std::string_view WeAreUnderAttack = "WeAreUnderAttack";
inline constexpr std::string_view SaveYourself = "SaveYourself";

/// Every name above, for checking them against the table.
// clang-format off
inline constexpr std::string_view Named[] = {
    Theme, BikeEngine, BikeIdel, StartCountDown, LetsGetReadyToRumble, Checkpoint, Explosion,
    ExplosionSoundGround, CrowdApplase, NoFreakingWay, YourOnFire, Unstoppable, GameOver, YouLose,
    WeMustKeepGoing, leaderBoard, Sheild, Wood1, Wood2, Wood3, Wood4, Win, Win1, MegaWin,
    Congratulations, OnARoll, Amazing, OhYeah, Perfect, Boom, Terrific, Ouch, WeAreUnderAttack,
    SaveYourself};
// clang-format on

}  // namespace RaceSounds

/// The menu player's sounds (AudioManager, table sounds/menu.json).
namespace MenuSounds {

inline constexpr std::string_view Theme = "Theme";
inline constexpr std::string_view Forward = "Forward";
inline constexpr std::string_view Ding = "Ding";
// The chest screen's card turning over.
inline constexpr std::string_view Card = "Card";
// Home menu: panel moves, pop-ups and the mode buttons.
inline constexpr std::string_view NextPrevClick = "NextPrevClick";
inline constexpr std::string_view Deaccel = "Deaccel";
inline constexpr std::string_view Accel = "Accel";
inline constexpr std::string_view PopUPOpen = "PopUPOpen";
inline constexpr std::string_view PopUPClose = "PopUPClose";
inline constexpr std::string_view EventMenu = "EventMenu";
inline constexpr std::string_view skyhigh = "skyhigh";
inline constexpr std::string_view missile = "missile";
inline constexpr std::string_view push = "push";
inline constexpr std::string_view Pannel = "Pannel";
inline constexpr std::string_view Reverse = "Reverse";
// Garage: a bike bought or won, and a level gained.
inline constexpr std::string_view BikeMenuPurchase = "BikeMenuPurchase";
inline constexpr std::string_view LevelUp = "LevelUp";
// The line-up screen: one swoosh per opponent slot that starts shuffling.
inline constexpr std::string_view SwooshPvp = "SwooshPvp";

/// Every name above, for checking them against the table.
// clang-format off
inline constexpr std::string_view Named[] = {
    Theme, Forward, Ding, Card, NextPrevClick, Deaccel, Accel, PopUPOpen, PopUPClose, EventMenu, skyhigh,
    missile, push, Pannel, Reverse, BikeMenuPurchase, LevelUp, SwooshPvp};
// clang-format on

}  // namespace MenuSounds
