#pragma once
// Decides which level scene is played, counts the levels played and keeps both in the persistent
// settings "Level" and "Levels_Played". Lives for the whole run, created in the start scene.
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class LevelManager : public engine::Behaviour {
public:
    TT_COMPONENT(LevelManager);
    TT_FIELD(int, currentLevel) = 0;             // build index of the level scene being played (1 or more once started)
    TT_FIELD(int, levelsPlayed) = 0;             // levels played so far, the current one included
    TT_FIELD(std::vector<std::string>, scenes);  // authored list of level names; nothing reads it

    static LevelManager* Instance() { return instance_.get(); }

    void OnCreate() override;
    void OnFirstFrame() override;

    /// Reloads the current level with the cash of the last save.
    void RestartScene();
    TT_COMMAND(RestartScene);
    /// Records the won level and loads the next (the last level is played again at the end of the build).
    void LoadNextScene();
    TT_COMMAND(LoadNextScene);
    /// Before the first frame: play this build index (1 or more) instead of the saved level, as a
    /// developer's --scene asks. The saved progress stays as it is until a level is won.
    void StartAtLevel(int buildIndex) { startLevel_ = buildIndex; }

private:
    static engine::Ref<LevelManager> instance_;
    int startLevel_ = 0;  // 0: the saved level
};
