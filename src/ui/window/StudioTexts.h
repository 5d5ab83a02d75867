#pragma once

#include "core/Health.h"
#include "web/StudioInfo.h"
#include "web/UploaderState.h"

#include <QString>

// How the screens speak about the uploader and the studio: the Thai word of
// each state and the light it shows.
namespace StudioTexts {

QString uploader(UploaderState state);
// idle and running ok; noKey unknown; closing, offline, webNotReady and
// backoff warn; every other state bad.
Health::State uploaderHealth(UploaderState state);
QString headline(StudioStatus status);
// ok for active, warn for closing and unknown, bad for the rest.
Health::State studioHealth(StudioStatus status);
QString version(VersionState state);

} // namespace StudioTexts
