/*
 * Gives tests a temporary home, a capture of Qt's log, waits that keep the event loop turning, and
 * a way to rerun one test in namespaces of its own. The log capture works through file-level state
 * shared by the handler and LogCapture, guarded by one mutex. The rerun marks its child process
 * with an environment variable, which isolated() looks for.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

namespace testsupport {

// Each member is built from the one before it, so their declaration order matters. The canonical
// path resolves symbolic links in the temporary folder's path, so comparisons with resolved paths
// hold.
TempHome::TempHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/vorbel-home-XXXXXX"))
    , m_path(QDir(m_dir.path()).canonicalPath())
    , m_paths(AppPaths::underHome(m_path))
{
}

QString TempHome::write(const QString& relative, const QByteArray& bytes) const
{
    const QString full = m_path + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return full;
}

namespace {

QMutex logLock;
QStringList logged;
QtMessageHandler previousHandler = nullptr;

// May run on any thread that logs. The lock covers just the list, so the previous handler runs
// without it.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker guard(&logLock);
        logged.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

LogCapture::LogCapture()
{
    // Held while the handler is swapped: a message from another thread waits in collect() until
    // previousHandler is stored.
    QMutexLocker guard(&logLock);
    logged.clear();
    previousHandler = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
    QMutexLocker guard(&logLock);
    logged.clear();
}

bool LogCapture::contains(const QString& text) const
{
    return count(text) > 0;
}

int LogCapture::count(const QString& text) const
{
    QMutexLocker guard(&logLock);
    return int(std::count_if(logged.begin(), logged.end(), [&](const QString& m) { return m.contains(text); }));
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit);
    while (!done()) {
        // The condition is asked once more, as it may have come true since the loop's last check.
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns at once when nothing is pending, so this keeps the loop from
        // spinning.
        QThread::msleep(1);
    }
    return true;
}

void processEvents(std::chrono::milliseconds span)
{
    QDeadlineTimer deadline(span);
    // The body runs before the check, so a span of 0 still makes one pass.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (!deadline.hasExpired());
}

namespace {

const char* const kIsolated = "VORBEL_TEST_ISOLATED";

} // namespace

bool isolated()
{
    return qEnvironmentVariableIsSet(kIsolated);
}

std::optional<int> runAgainIsolated(const QList<QPair<QString, QString>>& binds, bool network, const QStringList& env)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (unshare.isEmpty() || (network && ip.isEmpty()))
        return std::nullopt;
    const QString flags = network ? QStringLiteral("-Urmn") : QStringLiteral("-Urm");
    // A trial run with the same flags tells a system without namespaces (no result) from a test
    // that fails in them (an exit code).
    if (QProcess::execute(unshare, {flags, QStringLiteral("true")}) != 0)
        return std::nullopt;

    // sh -c SCRIPT PROGRAM FILTER [IP] [FILE TARGET]...: the script mounts
    // each pair, brings the loopback up, then runs the program for the test.
    QString script = QStringLiteral("program=$1; filter=$2; shift 2; ");
    // After "shift 2" the path of ip is $1; it is shifted off too, so that only file and target
    // pairs remain for the loop.
    if (network)
        script += QStringLiteral("\"$1\" link set lo up || exit 97; shift; ");
    script += QStringLiteral("while [ $# -gt 0 ]; do mount --bind \"$1\" \"$2\" || exit 98; shift 2; done; "
                             "exec \"$program\" \"--gtest_filter=$filter\"");
    // Needs a running test: outside one, this pointer is null.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The second "sh" becomes $0, so the program is $1. Paths travel as arguments, not as script
    // text, so spaces in them do no harm.
    QStringList arguments{flags, QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                          QCoreApplication::applicationFilePath(),
                          QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name())};
    if (network)
        arguments << ip;
    for (const auto& [file, target] : binds)
        arguments << file << target;

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kIsolated), QStringLiteral("1"));
    // Splits at the first "=" only: "ASAN_OPTIONS=:detect_leaks=0" sets ASAN_OPTIONS to
    // ":detect_leaks=0".
    for (const QString& pair : env)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(unshare, arguments);
    // There is no time limit here. A failed start or a crash gives -1, which is not a code the
    // program can exit with.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

} // namespace testsupport
