#include "platform/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcKeychain, "vorbel.keychain")

namespace {

using Attributes = QMap<QString, QString>;

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
const QString kSecretPath = QStringLiteral("/org/freedesktop/secrets");
const QString kSecretInterface = QStringLiteral("org.freedesktop.Secret.Service");
// The names under which a store that QtKeychain uses answers on the session bus.
const QStringList kStoreNames{kSecretService, QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5"),
                              QStringLiteral("org.kde.kwalletd")};

// Starts the job and answers once: through `answer` of the finished job, or
// "unavailable" when the time limit comes first (the job then ends unheard).
void run(QKeychain::Job* job, std::chrono::milliseconds limit,
         std::function<void(const QKeychain::Job&, CredentialStore::Reply)> answer, CredentialStore::Reply reply)
{
    auto once = std::make_shared<CredentialStore::Reply>(std::move(reply));
    const CredentialStore::Reply give = [once](const CredentialStore::Result& r) {
        if (*once)
            std::exchange(*once, nullptr)(r);
    };
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [give, answer = std::move(answer)](QKeychain::Job* done) { answer(*done, give); });
    QTimer::singleShot(limit, job, [once, give] {
        if (!*once)
            return;
        qCWarning(lcKeychain) << "secret service did not answer in time";
        give({CredentialStore::Status::unavailable, {}, QStringLiteral("the secret service did not answer")});
    });
    job->setAutoDelete(true);
    // Started on the next turn of the event loop, so that even a job that
    // fails at once answers after the caller has returned.
    QTimer::singleShot(0, job, [job] { job->start(); });
}

// Calls `method` of the message bus itself and hands the names it lists to `done`.
void listNames(QDBusConnection bus, const QString& method, QObject* context,
               std::function<void(const QStringList& names)> done)
{
    const QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), method);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(m), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusPendingReply<QStringList> names = *w;
                         done(names.isError() ? QStringList() : names.value());
                     });
}

// The store names of `names`, in the order of kStoreNames.
QStringList storesIn(const QStringList& names)
{
    QStringList stores;
    for (const QString& n : kStoreNames) {
        if (names.contains(n))
            stores.append(n);
    }
    return stores;
}

// Asks the bus to start the first of `names` it can; `done` learns whether
// one started (or was running by then).
void startFirst(QDBusConnection bus, QStringList names, QObject* context, std::function<void(bool started)> done)
{
    if (names.isEmpty()) {
        done(false);
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("StartServiceByName"));
    m << names.takeFirst() << quint32(0);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(m), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [bus, names, context, done = std::move(done)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (!w->isError())
                             done(true);
                         else
                             startFirst(bus, names, context, done);
                     });
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(std::chrono::milliseconds limit)
    : m_limit(limit)
{
    qDBusRegisterMetaType<Attributes>();
}

void KeychainCredentialStore::read(const QString& service, const QString& key, Reply reply)
{
    auto* job = new QKeychain::ReadPasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    run(job, m_limit,
        [this, service, key](const QKeychain::Job& done, Reply give) {
            if (done.error() == QKeychain::NoError)
                give({Status::ok, static_cast<const QKeychain::ReadPasswordJob&>(done).textData(), {}});
            else if (done.error() == QKeychain::EntryNotFound)
                confirmAbsent(service, key, std::move(give));
            else
                failed(done.errorString(), std::move(give));
        },
        std::move(reply));
}

void KeychainCredentialStore::write(const QString& service, const QString& key, const QString& secret, Reply reply)
{
    auto* job = new QKeychain::WritePasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    run(job, m_limit,
        [this, secret](const QKeychain::Job& done, Reply give) {
            if (done.error() == QKeychain::NoError)
                give({Status::ok, secret, {}});
            else
                failed(done.errorString(), std::move(give));
        },
        std::move(reply));
}

// A locked keyring hides its items from a lookup, which then reads as "not
// found"; the secret service still lists them, as locked.
void KeychainCredentialStore::confirmAbsent(const QString& service, const QString& key, Reply reply)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kSecretService, kSecretPath, kSecretInterface,
                                                    QStringLiteral("SearchItems"));
    m << QVariant::fromValue(Attributes{{QStringLiteral("server"), service}, {QStringLiteral("user"), key}});
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [reply](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> found = *w;
        if (found.isError()) {
            const QDBusError error = found.error();
            // No secret service: the answer came from another store and stands.
            if (error.type() == QDBusError::ServiceUnknown
                || error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
                reply({Status::notFound, {}, {}});
            else
                reply({Status::unavailable, {}, found.error().message()});
            return;
        }
        if (!found.argumentAt<1>().isEmpty()) {
            qCWarning(lcKeychain) << "secret service: the keyring is locked";
            reply({Status::unavailable, {}, QStringLiteral("the keyring is locked")});
            return;
        }
        reply({Status::notFound, {}, {}});
    });
}

// Tells a store that refused from a session that has none: a store counts
// when one runs or the bus can start one now. One the bus lists but cannot
// start (stopped for good, its program gone or failing) keeps nothing.
void KeychainCredentialStore::failed(const QString& error, Reply reply)
{
    qCWarning(lcKeychain) << "secret service:" << error;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        reply({Status::noService, {}, error});
        return;
    }
    listNames(bus, QStringLiteral("ListNames"), this, [this, bus, error, reply](const QStringList& running) {
        if (!storesIn(running).isEmpty()) {
            reply({Status::unavailable, {}, error});
            return;
        }
        listNames(bus, QStringLiteral("ListActivatableNames"), this,
                  [this, bus, error, reply](const QStringList& listed) {
                      startFirst(bus, storesIn(listed), this, [error, reply](bool started) {
                          if (!started)
                              qCWarning(lcKeychain) << "no secret service runs or can be started";
                          reply({started ? Status::unavailable : Status::noService, {}, error});
                      });
                  });
    });
}

void KeychainCredentialStore::watch(std::function<void()> changed)
{
    m_changed = std::move(changed);
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* arrival = new QDBusServiceWatcher(kSecretService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(arrival, &QDBusServiceWatcher::serviceRegistered, this, &KeychainCredentialStore::collectionChanged);
    for (const QString& signal : {QStringLiteral("CollectionChanged"), QStringLiteral("CollectionCreated")})
        bus.connect(kSecretService, kSecretPath, kSecretInterface, signal, this, SLOT(collectionChanged()));
}

void KeychainCredentialStore::collectionChanged()
{
    if (m_changed)
        m_changed();
}
