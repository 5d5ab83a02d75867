#pragma once

#include "platform/SoundPlayer.h"

#include <QStringList>

// Remembers the sounds it was asked to play.
class FakeSound : public SoundPlayer {
public:
    void play(const QString& themeName) override { played.append(themeName); }
    QStringList played;
};
