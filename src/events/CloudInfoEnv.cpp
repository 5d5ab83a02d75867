/*
 * Connects the event list to the running application's engine, settings and notifier.
 */
#include "events/CloudInfoEnv.h"

#include "core/Notifier.h"
#include "core/SyncEngine.h"

#include <QPointer>

CloudInfoEnv CloudInfoEnv::live(SyncEngine& engine, SettingsStore& settings)
{
    CloudInfoEnv env;
    // Read anew on each call; the weak pointer turns a destroyed engine into "no activity".
    env.activity = [engine = QPointer<SyncEngine>(&engine)] {
        if (!engine)
            return CloudActivity{};
        return CloudActivity{engine->lastUpload(), engine->lastLogUpload(), engine->pending(), engine->uploadFolders()};
    };
    env.settings = &settings;
    env.notify = [](const QString& text) { Notifier::post(QStringLiteral("VORBEL VI VADI"), text, std::nullopt); };
    return env;
}
