#pragma once

#include <QString>

// Plays a short event sound of the desktop's sound theme by its name
// ("dialog-warning", "complete"). Playing never blocks the caller and never
// fails loudly: without a sound service or audio device the sound is simply
// not heard (the implementation logs that once).
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& themeName) = 0;
};
