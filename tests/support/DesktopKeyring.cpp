/*
 * Runs a real gnome-keyring-daemon on a private session bus with a temporary home, and drives it
 * through D-Bus calls and process signals. The constructor points this process at the private bus,
 * so it has to run before anything here opens a session bus connection. `start` then launches the
 * daemon and waits for its name on the bus; locking, unlocking and storing each use a connection
 * of their own and need the daemon to be answering. `stop` and the destructor let a paused daemon
 * go on before they end it.
 */
#include "DesktopKeyring.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QStandardPaths>

#include <signal.h>

namespace testsupport {

namespace {

const QString kName = QStringLiteral("org.freedesktop.secrets");
const QString kPath = QStringLiteral("/org/freedesktop/secrets");
const QString kService = QStringLiteral("org.freedesktop.Secret.Service");
const QString kLogin = QStringLiteral("/org/freedesktop/secrets/collection/login");

// Only builds the message; the caller adds the arguments and sends it.
QDBusMessage call(const QString& path, const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(kName, path, interface, method);
}

// A secret as the secret service takes it: (session, parameters, value, content type).
QVariant secretOf(const QString& session, const QByteArray& value)
{
    QDBusArgument secret;
    secret.beginStructure();
    // The parameters stay empty because a plain session encrypts nothing.
    secret << QDBusObjectPath(session) << QByteArray() << value << QStringLiteral("text/plain");
    secret.endStructure();
    return QVariant::fromValue(secret);
}

} // namespace

DesktopKeyring::DesktopKeyring(const QList<PrivateBus::Activatable>& activatable)
    : m_bus(activatable)
{
    // Without a bus the environment stays as it was and `m_watch` stays unconnected, which is why
    // `running` asks about the bus first.
    if (!m_bus.isRunning())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    qunsetenv("DISPLAY"); // no desktop to start anything on
    m_watch = m_bus.connect();
}

DesktopKeyring::~DesktopKeyring()
{
    if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
        // A stopped process does not act on a request to terminate until it is continued; the wait
        // below would run its full ten seconds.
        resume();
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(10'000))
            m_daemon->kill();
        m_daemon->waitForFinished(10'000);
    }
}

bool DesktopKeyring::available()
{
    // Only looks for the programs on the search path; nothing is started.
    return !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

void DesktopKeyring::nameLoginKeyring()
{
    // The same folder that `start` gives the daemon as its data home, where it finds the name of
    // the default keyring.
    m_home.write(QStringLiteral(".local/share/keyrings/default"), "login");
}

bool DesktopKeyring::start(const std::optional<QByteArray>& password)
{
    if (!m_bus.isRunning())
        return false;
    const QString data = m_home.path() + QStringLiteral("/.local/share");
    QDir().mkpath(data + QStringLiteral("/keyrings"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    env.remove(QStringLiteral("DISPLAY"));
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessEnvironment(env);
    m_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In the foreground the daemon stays the process started here, so its process id is the right
    // one for signals and for ending it.
    QStringList args{QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
    if (password)
        args.append(QStringLiteral("--unlock"));
    m_daemon->start(QStringLiteral("gnome-keyring-daemon"), args);
    if (!m_daemon->waitForStarted(10'000))
        return false;
    if (password)
        m_daemon->write(*password); // read up to its end
    // The daemon reads the password until its input ends, so the channel must be closed. What was
    // written before is still delivered.
    m_daemon->closeWriteChannel();
    // A started process is not yet a service: calls made before the name is registered could fail.
    return waitUntil([this] { return running(); });
}

void DesktopKeyring::stop()
{
    if (!m_daemon)
        return;
    resume();
    m_daemon->terminate();
    m_daemon->waitForFinished(10'000);
    waitUntil([this] { return !running(); });
}

void DesktopKeyring::pause()
{
    // The process id is 0 when nothing runs, and a signal sent to 0 would reach the test's own
    // process group.
    if (m_daemon && m_daemon->state() == QProcess::Running)
        ::kill(pid_t(m_daemon->processId()), SIGSTOP);
}

void DesktopKeyring::resume()
{
    if (m_daemon && m_daemon->state() == QProcess::Running)
        ::kill(pid_t(m_daemon->processId()), SIGCONT);
}

bool DesktopKeyring::running()
{
    // The bus answers this, not the daemon, so a paused daemon still counts as running.
    return m_bus.isRunning() && m_watch.interface()->isServiceRegistered(kName);
}

bool DesktopKeyring::lock()
{
    QDBusMessage m = call(kPath, kService, QStringLiteral("Lock"));
    m << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLogin)});
    // True means that the service answered without an error; the contents of the reply are not
    // looked at.
    return m_bus.connect().call(m).type() == QDBusMessage::ReplyMessage;
}

bool DesktopKeyring::unlock(const QByteArray& password)
{
    // One connection for both calls, since a session belongs to the client that opened it and ends
    // when that client leaves the bus.
    QDBusConnection c = m_bus.connect();
    const QString session = plainSession(c);
    QDBusMessage m = call(kPath, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                          QStringLiteral("UnlockWithMasterPassword"));
    m << QVariant::fromValue(QDBusObjectPath(kLogin)) << secretOf(session, password);
    // Without a session the message is not sent.
    return !session.isEmpty() && c.call(m).type() == QDBusMessage::ReplyMessage;
}

bool DesktopKeyring::keep(const QString& service, const QString& key, const QString& secret)
{
    using Attributes = QMap<QString, QString>;
    // Qt can only send this map as a D-Bus argument once its type is registered.
    qDBusRegisterMetaType<Attributes>();
    QDBusConnection c = m_bus.connect();
    const QString session = plainSession(c);
    // The secret service finds items by these attributes, so a later lookup has to use the same
    // names and values.
    const Attributes attributes{{QStringLiteral("user"), key},
                                {QStringLiteral("server"), service},
                                {QStringLiteral("type"), QStringLiteral("plaintext")},
                                {QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")}};
    const QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Item.Label"), service},
                                 {QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                                  QVariant::fromValue(attributes)}};
    QDBusMessage m = call(QStringLiteral("/org/freedesktop/secrets/aliases/default"),
                          QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("CreateItem"));
    // The last argument asks for replacement: an item with the same attributes is overwritten, not
    // doubled.
    m << properties << secretOf(session, secret.toUtf8()) << true;
    return !session.isEmpty() && c.call(m).type() == QDBusMessage::ReplyMessage;
}

QString DesktopKeyring::plainSession(QDBusConnection& c)
{
    QDBusMessage open = call(kPath, kService, QStringLiteral("OpenSession"));
    // The method takes its input as a variant, hence the wrapping; the plain algorithm needs no
    // data in it.
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage reply = c.call(open);
    // The reply holds the algorithm's output first and the session's path second. An error gives
    // an empty string, which the callers take as no session.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(1).value<QDBusObjectPath>().path()
                                                       : QString();
}

} // namespace testsupport
