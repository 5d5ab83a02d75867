#pragma once

#include "status/AlertKind.h"
#include "status/AlertMachine.h"
#include "status/EngineView.h"
#include "web/WebAlertInputs.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

class SettingsStore;
class SoundPlayer;
class SyncEngine;

// What the alert centre takes from its surroundings.
struct AlertCenterEnv {
    std::function<QDateTime()> now;
    std::function<EngineView()> engine;        // the auto-send controller's values
    std::function<void()> recheckPlugin;       // re-reads the plug-in's log (the answer comes later)
    std::function<void(const QString&)> log;   // the in-app log
    std::function<void(const QString& title, const QString& body, const std::optional<QString>& sound)> notify;
    SoundPlayer* sound = nullptr;
    SettingsStore* settings = nullptr;         // holds the sound setting
    bool autoStart = true;                     // evaluate every 10 seconds

    // The running application's: the controller, the system notifications.
    static AlertCenterEnv live(SyncEngine& engine, SettingsStore& settings, SoundPlayer* sound);
};

// The application's single alarm. Every 10 seconds it gathers the conditions
// that put the photo flow at risk (the controller's health clocks, the web
// side's report), steps the alarm machine, publishes the active kinds and
// carries out the effect: a sound, a system notification and a log line, or
// a recovery notice. The user can silence it for ten minutes and switch the
// sound off. Main thread; each published value emits its signal on a change.
class AlertCenter : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 stuckAfterSecs = 300;
    static constexpr qint64 pluginSilentAfterSecs = 600;
    static constexpr int tickMs = 10'000;
    static const QString soundKey;   // "alertSound"
    static const QString alarmSound; // sound-theme name of an alarm
    static const QString calmSound;  // sound-theme name of a recovery

    explicit AlertCenter(AlertCenterEnv env, QObject* parent = nullptr);

    const QList<AlertKind>& active() const { return m_active; }
    const std::optional<QDateTime>& silencedUntil() const { return m_silencedUntil; }
    bool silenced() const;
    bool soundOn() const { return m_soundOn; }
    void setSoundOn(bool on);
    // The texts of web-fed alerts, replacing the kinds' own.
    const QMap<AlertKind, AlertText>& detail() const { return m_detail; }
    // The shown texts of a kind.
    AlertText text(AlertKind kind) const;

    // Photos go straight to the web (Lightroom is not on the route); unset: never.
    std::function<bool()> directRoute;
    // The build carries the Lightroom plug-in; unset: it does.
    std::function<bool()> pluginCarried;
    // The web side's report; unset or none: no web conditions.
    std::function<std::optional<WebAlertInputs>()> webInputs;
    // Carries out an effect; the default plays, notifies and logs.
    std::function<void(const AlertMachine::Effect&)> perform;

    void evaluate(const QDateTime& now);
    void acknowledge();

    // The controller's conditions, each with the moment it counts from.
    static QMap<AlertKind, QDateTime> conditions(const EngineView& e, bool pluginSeenAlive, const QDateTime& now);
    // The web side's conditions and their texts.
    static std::pair<QMap<AlertKind, QDateTime>, QMap<AlertKind, AlertText>> webConditions(const WebAlertInputs& in,
                                                                                          const QDateTime& now);
    // Whether the plug-in has been seen alive, after a reading of its health.
    static bool seenAlive(bool before, const Health& health, const QDateTime& now);
    // " · และอีก N เรื่อง" for the kinds after the first; empty for one.
    static QString moreText(qsizetype kinds);

signals:
    void activeChanged();
    void silencedUntilChanged();
    void soundOnChanged();
    void detailChanged();

private:
    void defaultPerform(const AlertMachine::Effect& effect);
    QMap<AlertKind, QDateTime> localConditions(const EngineView& e, const QDateTime& now);
    void publishMachine();

    const AlertCenterEnv m_env;
    QList<AlertKind> m_active;
    std::optional<QDateTime> m_silencedUntil;
    bool m_soundOn = true;
    AlertMachine m_machine;
    bool m_pluginSeenAlive = false;
    std::optional<QDateTime> m_recheckedFor; // the plug-in log time a re-read was asked for
    QMap<AlertKind, AlertText> m_detail;
    QTimer m_timer;
};
