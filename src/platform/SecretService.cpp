/*
 * Puts questions to the secret service and to the bus itself as asynchronous D-Bus calls. Every
 * call goes through ask, which ties the reply to a context object, and the callers turn replies
 * into plain results for their callbacks. search and defaultKeyring sort errors with reachOf, so
 * that a missing service, a silent one and a refusal stay distinct. storeAtHand chains bus calls
 * instead: it looks for a running store, then for startable ones, then tries to start them in
 * turn.
 */
#include "platform/SecretService.h"

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLibrary>
#include <QMap>

#include <algorithm>
#include <limits>

namespace SecretService {

const QString busName = QStringLiteral("org.freedesktop.secrets");
const QString objectPath = QStringLiteral("/org/freedesktop/secrets");
const QString interfaceName = QStringLiteral("org.freedesktop.Secret.Service");

namespace {

using Attributes = QMap<QString, QString>;

// The names under which a store that QtKeychain uses answers on the session bus.
const QStringList kStoreNames{busName, QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5"),
                              QStringLiteral("org.kde.kwalletd")};

// The D-Bus call takes its timeout as an int, so a longer limit is cut to the largest int instead
// of wrapping round to a negative number.
int milliseconds(std::chrono::milliseconds limit)
{
    return int(std::min<std::chrono::milliseconds::rep>(limit.count(), std::numeric_limits<int>::max()));
}

// Sorts a D-Bus error by what it says about the service. NoError is the value of a reply that
// arrived and had the expected types, so only that counts as answered.
Reach reachOf(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::NoError: return Reach::answered;
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::ServiceUnknown: return Reach::noService;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut: return Reach::noAnswer;
    default:
        // This error has no value of its own in QDBusError's enum and can only be told by its
        // name.
        return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ? Reach::noService
                                                                                           : Reach::failed;
    }
}

// Sends `m` on the session bus and hands the reply to `done`, unless
// `context` is gone by then.
void ask(const QDBusMessage& m, std::chrono::milliseconds limit, QObject* context,
         std::function<void(const QDBusMessage& reply)> done)
{
    // The watcher is a child of `context`: if that is destroyed first, the watcher goes too and
    // `done` is not called. Callbacks may therefore use `context` without checking it.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m, milliseconds(limit)), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* w) {
                         // Deleted later rather than at once, because this code runs inside the
                         // watcher's own signal and still reads its reply.
                         w->deleteLater();
                         done(w->reply());
                     });
}

QDBusMessage busCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// The names the bus lists with `method`; none when it fails.
void listNames(const QString& method, QObject* context, std::function<void(const QStringList& names)> done)
{
    ask(busCall(method), std::chrono::seconds(25), context, [done = std::move(done)](const QDBusMessage& reply) {
        // A reply that is an error or not a list of strings is invalid here and passes on as an
        // empty list, so callers see "no names" and not a failure.
        const QDBusReply<QStringList> names(reply);
        done(names.isValid() ? names.value() : QStringList());
    });
}

// The store names of `names`, in the order of kStoreNames.
QStringList storesIn(const QStringList& names)
{
    // Walking kStoreNames instead of `names` fixes the preference: a bus that lists kwalletd5
    // before the secret service still yields the secret service first, and startFirst tries it
    // first.
    QStringList stores;
    for (const QString& n : kStoreNames) {
        if (names.contains(n))
            stores.append(n);
    }
    return stores;
}

// Asks the bus to start the first of `names` it can; `done` learns whether
// one started (or was running by then).
void startFirst(QStringList names, QObject* context, std::function<void(bool started)> done)
{
    // Ends the chain: every candidate has failed, or there was none to begin with.
    if (names.isEmpty()) {
        done(false);
        return;
    }
    QDBusMessage m = busCall(QStringLiteral("StartServiceByName"));
    // takeFirst shortens `names` before the lambda below copies it, so a failure goes on with the
    // remaining names only. With two candidates there are at most two calls.
    m << names.takeFirst() << quint32(0);
    ask(m, std::chrono::seconds(25), context, [names, context, done = std::move(done)](const QDBusMessage& reply) {
        // Both successful answers, started and already running, are ordinary replies, so anything
        // but an error counts.
        if (reply.type() != QDBusMessage::ErrorMessage)
            done(true);
        else
            startFirst(names, context, done);
    });
}

} // namespace

void search(const QString& service, const QString& key, std::chrono::milliseconds limit, QObject* context,
            std::function<void(const Items&)> done)
{
    // Qt can put the map into a message only once its type is registered with QtDBus; repeating
    // this on each search does no harm.
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage m = QDBusMessage::createMethodCall(busName, objectPath, interfaceName, QStringLiteral("SearchItems"));
    m << QVariant::fromValue(Attributes{{QStringLiteral("server"), service}, {QStringLiteral("user"), key}});
    ask(m, limit, context, [done = std::move(done)](const QDBusMessage& reply) {
        // SearchItems returns two lists of item paths, unlocked first and then locked. Only
        // whether each is empty matters here, and both flags can be true together.
        const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> found(reply);
        Items items;
        items.reach = reachOf(found.error());
        if (items.reach != Reach::answered) {
            items.error = found.error().message();
        } else {
            items.unlocked = !found.argumentAt<0>().isEmpty();
            items.locked = !found.argumentAt<1>().isEmpty();
        }
        done(items);
    });
}

// Takes two calls, one for the path behind the "default" alias and one for that collection's
// Locked property. The limit applies to each, so with 5 seconds the answer can take up to 10.
void defaultKeyring(std::chrono::milliseconds limit, QObject* context, std::function<void(const Keyring&)> done)
{
    QDBusMessage alias = QDBusMessage::createMethodCall(busName, objectPath, interfaceName, QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    ask(alias, limit, context, [limit, context, done = std::move(done)](const QDBusMessage& reply) {
        const QDBusReply<QDBusObjectPath> path(reply);
        Keyring keyring;
        keyring.reach = reachOf(path.error());
        if (keyring.reach != Reach::answered) {
            keyring.error = path.error().message();
            done(keyring);
            return;
        }
        // A name the service does not know answers "/".
        if (path.value().path() == QLatin1String("/")) {
            // This is an answer, not a failure: reach stays answered while exists stays false.
            done(keyring);
            return;
        }
        QDBusMessage get = QDBusMessage::createMethodCall(busName, path.value().path(),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
        ask(get, limit, context, [done](const QDBusMessage& reply) {
            const QDBusReply<QDBusVariant> locked(reply);
            Keyring keyring;
            keyring.reach = reachOf(locked.error());
            // The keyring counts as existing only once its property was read. If the second call
            // fails, reach and error tell why.
            keyring.exists = locked.isValid();
            keyring.locked = locked.isValid() && locked.value().variant().toBool();
            keyring.error = locked.error().message();
            done(keyring);
        });
    });
}

void storeAtHand(QObject* context, std::function<void(bool)> done)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        done(false);
        return;
    }
    listNames(QStringLiteral("ListNames"), context, [context, done = std::move(done)](const QStringList& running) {
        // A running store settles the question, so nothing is started needlessly.
        if (!storesIn(running).isEmpty()) {
            done(true);
            return;
        }
        listNames(QStringLiteral("ListActivatableNames"), context, [context, done](const QStringList& listed) {
            startFirst(storesIn(listed), context, done);
        });
    });
}

void forgetSession()
{
    using Disconnect = void (*)();
    // Looked up at run time and only once, so this code needs no link against libsecret. If the
    // library or the function is not found the pointer is null, and the call below is left out.
    static const auto disconnect =
        reinterpret_cast<Disconnect>(QLibrary::resolve(QStringLiteral("secret-1"), 0, "secret_service_disconnect"));
    if (disconnect)
        disconnect();
}

} // namespace SecretService
