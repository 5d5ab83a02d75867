/*
 * Runs one alarm cycle per timer tick: evaluate() reads an EngineView and the web side's report,
 * turns both into a map from alert kind to the moment it counts from, and hands that map to the
 * alarm machine. Shifted moments let conditions with different waiting times share the machine's
 * single one-minute debounce. Texts are published before the machine steps and its state before
 * the effect runs, so perform and signal handlers see current values. Between ticks the centre
 * remembers whether the plug-in was seen alive and which log time it already asked to have read
 * again.
 */
#include "status/AlertCenter.h"

#include "core/ChangeTo.h"
#include "core/Notifier.h"
#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"

#include <QPointer>
#include <QStringList>

const QString AlertCenter::soundKey = QStringLiteral("alertSound");
const QString AlertCenter::alarmSound = QStringLiteral("dialog-warning");
const QString AlertCenter::calmSound = QStringLiteral("complete");

namespace {

constexpr qint64 aliveSecs = 45;       // a fresher log line while watching means alive
constexpr qint64 staleLogSecs = 600;   // an older log without a sighting raises nothing
constexpr qint64 ringNowSecs = 61;     // dated so, a web condition is active at once

const QString kAppName = QStringLiteral("VORBEL VI VADI");
const QString kRecovered = QStringLiteral("กลับมาปกติแล้ว");

} // namespace

// The callbacks hold the engine through a QPointer, so after its destruction they return an empty
// view or do nothing. Settings and sound stay plain pointers and must outlive the centre that uses
// them.
AlertCenterEnv AlertCenterEnv::live(SyncEngine& engine, SettingsStore& settings, SoundPlayer* sound)
{
    const QPointer<SyncEngine> e(&engine);
    AlertCenterEnv env;
    env.now = [] { return QDateTime::currentDateTime(); };
    env.engine = [e] { return e ? EngineView::of(*e) : EngineView{}; };
    env.recheckPlugin = [e] {
        if (e)
            e->checkLocalHealth();
    };
    env.log = [e](const QString& text) {
        if (e)
            e->appendLog(text);
    };
    env.notify = [](const QString& title, const QString& body, const std::optional<QString>& sound) {
        Notifier::post(title, body, sound);
    };
    env.sound = sound;
    env.settings = &settings;
    return env;
}

AlertCenter::AlertCenter(AlertCenterEnv env, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    if (m_env.settings) {
        const QVariant stored = m_env.settings->value(soundKey);
        // Only a stored bool counts; a missing value or one of another type leaves the sound on.
        m_soundOn = stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
    }
    perform = [this](const AlertMachine::Effect& effect) { defaultPerform(effect); };
    // The first evaluation comes one interval after construction. With autoStart off, evaluate()
    // runs only when called from outside, with whatever time the caller passes.
    if (m_env.autoStart) {
        m_timer.setInterval(tickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { evaluate(m_env.now()); });
        m_timer.start();
    }
}

bool AlertCenter::silenced() const
{
    // The machine drops an expired deadline only at its next step, so comparing with the clock
    // ends the silence on time.
    return m_silencedUntil && *m_silencedUntil > m_env.now();
}

void AlertCenter::setSoundOn(bool on)
{
    if (!changeTo(m_soundOn, on))
        return;
    if (m_env.settings)
        m_env.settings->setValue(soundKey, on);
    emit soundOnChanged();
}

AlertText AlertCenter::text(AlertKind kind) const
{
    return m_detail.value(kind, AlertKinds::text(kind, !pluginCarried || pluginCarried()));
}

// A log line under 45 seconds old while watching sets the memory, a stopped watch clears it, and
// an unknown watch state or an older line keeps the previous answer.
bool AlertCenter::seenAlive(bool before, const Health& h, const QDateTime& now)
{
    if (!h.pluginWatching)
        return before;
    if (!*h.pluginWatching)
        return false;
    if (h.pluginLast && h.pluginLast->msecsTo(now) < aliveSecs * 1000)
        return true;
    return before;
}

QMap<AlertKind, QDateTime> AlertCenter::conditions(const EngineView& e, bool pluginSeenAlive, const QDateTime& now)
{
    QMap<AlertKind, QDateTime> conds;
    const Health& h = e.health;
    // The log's last time is the start of the condition, so a newer line restarts the debounce. A
    // log 20 minutes old raises nothing unless the plug-in was seen alive before; one 5 minutes
    // old raises it either way.
    if (h.pluginWatching == true && h.pluginLast
        && (pluginSeenAlive || h.pluginLast->msecsTo(now) < staleLogSecs * 1000))
        conds.insert(AlertKind::plugin, *h.pluginLast);
    if (e.failingSince)
        conds.insert(AlertKind::upload, *e.failingSince);
    // One bad check is not enough; the second raises the kind, still dated from connBadSince.
    if (e.connBadChecks >= 2 && e.connBadSince)
        conds.insert(AlertKind::cloud, *e.connBadSince);
    if (e.diskLowSince)
        conds.insert(AlertKind::disk, *e.diskLowSince);
    return conds;
}

QString AlertCenter::moreText(qsizetype kinds)
{
    if (kinds < 2)
        return {};
    return QStringLiteral(" · และอีก %1 เรื่อง").arg(kinds - 1);
}

std::pair<QMap<AlertKind, QDateTime>, QMap<AlertKind, AlertText>> AlertCenter::webConditions(const WebAlertInputs& in,
                                                                                            const QDateTime& now)
{
    QMap<AlertKind, QDateTime> conds;
    QMap<AlertKind, AlertText> texts;
    const QDateTime ringNow = now.addSecs(-ringNowSecs);
    // An empty text from the web side falls back to the kind's own.
    const auto own = [](const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; };
    if (in.captiveSince) {
        conds.insert(AlertKind::captive, ringNow);
        texts.insert(AlertKind::captive, AlertKinds::text(AlertKind::captive));
    }
    if (in.blockedSince) {
        conds.insert(AlertKind::studio, ringNow);
        texts.insert(AlertKind::studio, {own(in.blockedTitle, AlertKinds::title(AlertKind::studio)),
                                         own(in.blockedFix, AlertKinds::fix(AlertKind::studio))});
    }
    if (in.deviceSince) {
        conds.insert(AlertKind::device, ringNow);
        texts.insert(AlertKind::device, {own(in.deviceTitle, AlertKinds::title(AlertKind::device)),
                                         own(in.deviceFix, AlertKinds::fix(AlertKind::device))});
    }
    if (in.pending > 0 && in.stuckSince) {
        // Shifted 240 seconds forward, so the machine's one-minute debounce ends once the stall
        // passes 300 seconds.
        conds.insert(AlertKind::stuck, in.stuckSince->addSecs(stuckAfterSecs - 60));
        // Whole minutes, rounded down: 299 seconds give 4 and the plain title, 300 give 5 and the
        // title with the minutes and pending count.
        const qint64 m = in.stuckSince->msecsTo(now) / 60'000;
        const QString title = m < 5 ? AlertKinds::title(AlertKind::stuck)
                                    : QStringLiteral("ส่งรูปไม่ได้มา %1 นาที (รอส่ง %2 รูป)").arg(m).arg(in.pending);
        texts.insert(AlertKind::stuck, {title, AlertKinds::fix(AlertKind::stuck)});
    }
    if (in.pluginSilentSince) {
        // Same shift as for stuck: 540 seconds plus the debounce make ten minutes.
        conds.insert(AlertKind::pluginSilent, in.pluginSilentSince->addSecs(pluginSilentAfterSecs - 60));
        const qint64 m = in.pluginSilentSince->msecsTo(now) / 60'000;
        if (in.pluginSilentTether) {
            texts.insert(AlertKind::pluginSilent,
                         {QStringLiteral("มีรูปเข้า Lightroom แต่ปลั๊กอินยังไม่ส่ง"),
                          QStringLiteral("กด ▶ เริ่ม ในหน้าควบคุม Vorbel (Library → Plug-in Extras) · รูปใหม่ยังไม่ขึ้นแกลเลอรี")});
        } else {
            const QString title = m < 10 ? AlertKinds::title(AlertKind::pluginSilent)
                                         : QStringLiteral("Lightroom เงียบมา %1 นาที").arg(m);
            texts.insert(AlertKind::pluginSilent, {title, AlertKinds::fix(AlertKind::pluginSilent)});
        }
    }
    return {conds, texts};
}

QMap<AlertKind, QDateTime> AlertCenter::localConditions(const EngineView& e, const QDateTime& now)
{
    // Updated before conditions() reads it, and on a direct route too, so the memory stays current
    // when the plug-in kind counts again.
    m_pluginSeenAlive = seenAlive(m_pluginSeenAlive, e.health, now);
    QMap<AlertKind, QDateTime> conds = conditions(e, m_pluginSeenAlive, now);
    if (directRoute && directRoute())
        conds.remove(AlertKind::plugin);
    return conds;
}

void AlertCenter::evaluate(const QDateTime& now)
{
    const EngineView e = m_env.engine ? m_env.engine() : EngineView{};
    QMap<AlertKind, QDateTime> conds = localConditions(e, now);

    // A plug-in alarm rests on a fresh reading of its log: the first time a
    // log time is about to ring, the log is read again and the alarm waits
    // for the next tick, which sees the new reading.
    const auto plugin = conds.constFind(AlertKind::plugin);
    // If the second reading shows the same log time, m_recheckedFor matches and the alarm passes;
    // a newly written line starts the debounce over.
    if (plugin != conds.cend() && plugin.value().msecsTo(now) > AlertMachine::debounceMs && e.running
        && m_recheckedFor != plugin.value()) {
        m_recheckedFor = plugin.value();
        if (m_env.recheckPlugin)
            m_env.recheckPlugin();
        conds.remove(AlertKind::plugin);
    }

    QMap<AlertKind, AlertText> texts;
    if (webInputs) {
        if (const std::optional<WebAlertInputs> in = webInputs()) {
            auto [webConds, webTexts] = webConditions(*in, now);
            conds.insert(webConds);
            texts = std::move(webTexts);
        }
    }
    // Must precede the effect, whose titles come from m_detail through text(). Without a web
    // report the map is empty, which drops old texts.
    if (changeTo(m_detail, texts))
        emit detailChanged();

    const std::optional<AlertMachine::Effect> effect = m_machine.step(now, conds, e.running, m_soundOn);
    publishMachine();
    if (effect && perform)
        perform(*effect);
}

void AlertCenter::publishMachine()
{
    if (changeTo(m_active, m_machine.active()))
        emit activeChanged();
    if (changeTo(m_silencedUntil, m_machine.silencedUntil()))
        emit silencedUntilChanged();
}

void AlertCenter::acknowledge()
{
    // Acknowledging changes the silence but not the active kinds, so only the deadline is copied
    // back; with nothing active it stays unset.
    m_machine.acknowledge(m_env.now());
    m_silencedUntil = m_machine.silencedUntil();
    emit silencedUntilChanged();
}

void AlertCenter::defaultPerform(const AlertMachine::Effect& effect)
{
    const auto notify = [this](const QString& title, const QString& body, const std::optional<QString>& sound) {
        if (m_env.notify)
            m_env.notify(title, body, sound);
    };
    const auto log = [this](const QString& line) {
        if (m_env.log)
            m_env.log(line);
    };
    if (effect.kind == AlertMachine::Effect::Kind::recovered) {
        if (effect.sound && m_env.sound)
            m_env.sound->play(calmSound);
        notify(kAppName, kRecovered, std::nullopt);
        log(QStringLiteral("✓ ") + kRecovered);
        return;
    }
    if (effect.kinds.isEmpty())
        return;
    if (effect.sound && m_env.sound)
        m_env.sound->play(alarmSound);
    const AlertText first = text(effect.kinds.first());
    // Cloud, disk and stuck together show the cloud texts plus a count of 2 more.
    notify(kAppName + QStringLiteral(" · ") + first.title, first.fix + moreText(effect.kinds.size()),
           effect.sound ? std::optional(alarmSound) : std::nullopt);
    // Minute repeats notify again but add no log line.
    if (effect.fresh) {
        QStringList titles;
        for (AlertKind k : effect.kinds)
            titles.append(text(k).title);
        log(QStringLiteral("⚠ เตือน: ") + titles.join(QStringLiteral(" · ")));
    }
}
