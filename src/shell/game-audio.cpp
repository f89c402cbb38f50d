/*
 * Reads the music and effects switches from the game configuration, taking a missing one as on,
 * and saves it.
 */
#include "shell/game-audio.h"

#include "player/game-data.h"
#include "shell/app-records.h"

bool AppSoundConfig::musicOn() const { return recordFlag(records_.gameConfig, "music", true); }

bool AppSoundConfig::sfxOn() const { return recordFlag(records_.gameConfig, "sfx", true); }

void AppSoundConfig::save() { data_.saveConfig(records_.gameConfig); }
