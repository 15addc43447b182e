#pragma once
// Build index of each scene: the game's scene table, shared by the mode table, the loader and the
// scene builders.

namespace scene {

enum SceneIndex {
    Loading = 0,  ///< first scene; creates the persistent services
    Splash = 1,
    Home = 2,
    Campaign = 3,                     ///< Mode 1
    Pvp = 4,                          ///< Mode 2
    Fun = 5,                          ///< Mode 3
    SkyHigh = 6,                      ///< Mode 4
    MissileAttackAndMultiplayer = 7,  ///< Modes 5 and 7
    Challenge = 8,                    ///< Mode 6
};

}  // namespace scene
