/*
 * Gathers, builds and posts the administrator report. sendReport() sets the state to sending,
 * awaits reportContext(), passes the result to ReportBuilder and posts the text, ending in sent or
 * failed. reportContext() waits for the key, then for the plug-in files read on a worker thread,
 * and only then copies the runtime's values. The object may be destroyed during any of these
 * waits, so both tasks test a QPointer to it after each co_await before they touch a member.
 */
#include "tools/ReportSender.h"

#include "core/SyncEngine.h"
#include "core/TailLines.h"
#include "ftp/FTPServer.h"
#include "tools/ReportBuilder.h"
#include "web/StudioKeyStore.h"
#include "web/WebAPI.h"
#include "web/WebRuntime.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {

const QString busy = QStringLiteral("busy");

// What the report reads from files.
struct PluginFiles {
    std::optional<QString> installed;
    std::optional<QString> running;
    QStringList tail;
};

// Runs on a worker thread, so it works from its two arguments alone and must not reach into the
// sender, runtime or engine.
PluginFiles readPluginFiles(const QString& installedPlugin, const QString& log)
{
    PluginFiles f;
    f.installed = VersionInfo::pluginVersion(installedPlugin);
    f.running = VersionInfo::runningPluginVersion(log);
    // Of 120 lines the last 50 start at index 70; shorter tails are kept whole. The list stays
    // empty if tailLines() gives none.
    if (const std::optional<FileTail> tail = tailLines(log, 65536))
        f.tail = tail->lines.mid(std::max<qsizetype>(0, tail->lines.size() - 50));
    return f;
}

} // namespace

ReportSender::ReportSender(WebRuntime& runtime, SyncEngine& engine, FTPServer* ftp, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_engine(engine)
    , m_ftp(ftp)
{
}

// The single place that changes m_state. Setting an equal state emits nothing.
void ReportSender::setState(const ReportSendState& state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit reportStateChanged();
}

QString ReportSender::reportMessage(const ApiError& error)
{
    // The local refusal while a send runs carries the same code and reads alike.
    if (error.code == ApiCode::too_many)
        return QStringLiteral("ส่งรายงานบ่อยเกินไป รอ 10 นาที");
    return QStringLiteral("ส่งรายงานไม่สำเร็จ — ") + error.thai();
}

QCoro::Task<ReportContext> ReportSender::reportContext()
{
    const QPointer<ReportSender> self(this);
    ReportContext c;
    QFuture<AdminKeyRead> asking = m_runtime.keyStore().read();
    const AdminKeyRead key = co_await asking;
    // An incomplete context goes back once the object is gone; sendReport() makes the same test
    // and throws it away.
    if (!self)
        co_return c;
    if (key.kind == AdminKeyRead::Kind::key)
        c.secrets << key.value;
    // m_ftp is null when no server was given or it has been destroyed since.
    if (m_ftp && !m_ftp->password().isEmpty())
        c.secrets << m_ftp->password();
    // Futures are made before they are awaited: temporaries inside an awaited
    // expression are not safe with this compiler's coroutines.
    QFuture<PluginFiles> reading = QtConcurrent::run(
        [plugin = m_runtime.env().paths.installedPlugin(), log = m_engine.pluginLog()] { return readPluginFiles(plugin, log); });
    const PluginFiles files = co_await reading;
    if (!self)
        co_return c;
    // No co_await follows, so all values from here on are read in one go on the main thread and
    // fit together.
    c.version = m_runtime.env().version;
    c.pluginInstalled = files.installed;
    c.pluginRunning = files.running;
    c.system = ReportContext::currentSystem();
    c.arch = ReportContext::currentArch();
    c.device = m_runtime.device();
    c.mode = m_runtime.statusMode();
    c.studio = m_runtime.studio();
    c.snapshot = m_runtime.snapshot();
    c.engineLog = m_engine.log();
    c.pluginLogTail = files.tail;
    c.ftpSummary = m_runtime.ftpSummary().value_or(QStringLiteral("FTP ปิด"));
    c.now = m_runtime.env().clock();
    co_return c;
}

QCoro::Task<ApiResult<QString>> ReportSender::sendReport()
{
    // Nothing suspends between this test and the change to sending, so two calls on the main
    // thread cannot both get through.
    if (m_state.kind == ReportSendState::Kind::sending)
        co_return ApiError::local(ApiCode::too_many, busy);
    const QPointer<ReportSender> self(this);
    setState(ReportSendState::sending());
    QCoro::Task<ReportContext> gathering = reportContext();
    const ReportContext context = co_await std::move(gathering);
    if (!self)
        co_return ApiError::local(ApiCode::unexpected, QStringLiteral("gone"));
    const QString text = ReportBuilder::build(context);
    QFuture<ApiResult<QString>> posting = m_runtime.api().report(text);
    const ApiResult<QString> sent = co_await posting;
    // The server's answer still reaches the caller, but no state or log is left to update.
    if (!self)
        co_return sent;
    if (!sent.ok()) {
        setState(ReportSendState::failed(reportMessage(sent.error())));
        co_return sent;
    }
    // Takes the time of the answer, which is later than the `now` printed in the report.
    setState(ReportSendState::sent(m_runtime.env().clock()));
    // Logged after the text was built, so this line can appear only in a later report.
    m_engine.appendLog(QStringLiteral("✓ ส่งรายงานให้แอดมินแล้ว"));
    co_return sent;
}
