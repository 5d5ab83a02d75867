#pragma once

#include "platform/SoundPlayer.h"

#include <QThreadPool>

#include <memory>

// Event sounds through libcanberra. The library may open the audio device on
// the first sound, so every call runs on one worker thread of its own; the
// caller returns at once. A failure to play is logged once (and again only
// after a sound has played since).
class CanberraSound final : public SoundPlayer {
public:
    CanberraSound();
    ~CanberraSound() override;
    void play(const QString& themeName) override;

private:
    struct Context;
    std::shared_ptr<Context> m_context;
    QThreadPool m_worker;
};
