/*
 * Copies the live models into one State and derives from it the alert inputs and the whole minutes
 * of Lightroom's silence. state() does the reading, while inputs() and silentMinutes() are static
 * and take what they need as arguments. inputs() starts from WebAlertInputs::make() and then adds
 * two conditions from elsewhere in the State: another running instance and a device block in the
 * studio record.
 */
#include "web/WebAlertSource.h"

#include "core/SyncEngine.h"
#include "ftp/FTPServer.h"
#include "web/WebRuntime.h"

WebAlertSource::WebAlertSource(const WebRuntime& runtime, const SyncEngine& engine, FTPServer* ftp,
                               StopWording wording)
    : m_runtime(runtime)
    , m_engine(engine)
    , m_ftp(ftp)
    , m_wording(std::move(wording))
{
}

std::optional<SilenceFTP> WebAlertSource::silenceFTP(const FTPServer* ftp)
{
    if (!ftp)
        return std::nullopt;
    return SilenceFTP{ftp->enabled(), ftp->route(), ftp->stats().lastReceived};
}

WebAlertSource::State WebAlertSource::state() const
{
    State s;
    s.snapshot = m_runtime.snapshot();
    s.studio = m_runtime.studio();
    s.health = m_engine.health();
    // The weak pointer gives null once the receiver is destroyed, and silenceFTP() turns that into
    // none.
    s.ftp = silenceFTP(m_ftp.data());
    s.tether = m_runtime.tether().burst();
    s.dismissedAt = dismissedAt ? dismissedAt() : std::nullopt;
    s.otherInstance = m_runtime.otherInstance();
    return s;
}

WebAlertInputs WebAlertSource::alertInputs() const
{
    return inputs(state(), m_runtime.env().clock, m_wording);
}

std::optional<WebAlertSource::SilentMinutes> WebAlertSource::pluginSilentMinutes(const QDateTime& now) const
{
    return silentMinutes(state(), now);
}

WebAlertInputs WebAlertSource::inputs(const State& s, const std::function<QDateTime()>& clock,
                                      const StopWording& wording)
{
    WebAlertInputs in = WebAlertInputs::make(s.snapshot, s.studio, s.health, s.ftp, clock(), s.tether,
                                             s.dismissedAt, wording);
    const auto words = [&](const StudioStop& stop) { return wording ? wording(stop, s.studio) : StopWords{}; };
    // Has to follow make(), because it replaces any studio stop found there, date and texts alike.
    if (s.otherInstance) {
        const StopWords w = words({StudioStop::Kind::otherInstance});
        in.blockedSince = clock();
        in.blockedTitle = w.title;
        in.blockedFix = w.detail;
    }
    // The uploader's own refusal comes first; the studio record is consulted only when make() left
    // deviceSince empty.
    if (!in.deviceSince && s.studio && s.studio->device && s.studio->device->blocked()) {
        const StopWords w = words(WebAlertInputs::deviceStop(s.studio->device->reason == QStringLiteral("revoked"), s.studio));
        in.deviceSince = clock();
        in.deviceTitle = w.title;
        in.deviceFix = w.detail;
    }
    return in;
}

std::optional<WebAlertSource::SilentMinutes> WebAlertSource::silentMinutes(const State& s, const QDateTime& now)
{
    const auto silence = WebAlertInputs::pluginSilence(s.snapshot, s.health, s.ftp, s.tether, s.dismissedAt, now);
    if (!silence)
        return std::nullopt;
    // Integer division drops the started minute: 150 s gives 2, while 59 s gives 0 and so no
    // answer.
    const qint64 minutes = silence->since.msecsTo(now) / 60'000;
    if (minutes <= 0)
        return std::nullopt;
    return SilentMinutes{int(minutes), silence->tether};
}
