#include "platform/KeychainCredentialStore.h"

#include "platform/SecretService.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcKeychain, "vorbel.keychain")

namespace {

const QString kLocked = QStringLiteral("the keyring is locked");
const QString kNoAnswer = QStringLiteral("the secret service did not answer");
const QString kNoKeyring = QStringLiteral("the secret service has no keyring to keep it in");

} // namespace

KeychainCredentialStore::KeychainCredentialStore(std::chrono::milliseconds limit)
    : m_limit(limit)
{
}

// Answers once: through `answer` of the finished job, or when the time limit
// comes first (the job then ends unheard). A job may wait that long on the
// user: the service asks for the keyring's password before it reads from or
// writes into a locked keyring, and for a new keyring's before it writes
// where there is none. The default keyring's state, asked beside the job,
// tells these from a service that does not answer at all.
void KeychainCredentialStore::run(QKeychain::Job* job, Kind kind, Answer answer, Reply reply)
{
    auto once = std::make_shared<Reply>(std::move(reply));
    const Reply give = [once](const Result& r) {
        if (*once)
            std::exchange(*once, nullptr)(r);
    };
    connect(job, &QKeychain::Job::finished, job,
            [give, answer = std::move(answer)](QKeychain::Job* done) { answer(*done, give); });
    // Told once the limit has passed and the keyring's state is in (its own
    // limit runs from now as well).
    struct Late {
        bool due = false;
        std::optional<SecretService::Keyring> keyring;
    };
    auto late = std::make_shared<Late>();
    const auto tell = [this, once, give, late, kind] {
        if (!*once || !late->due || !late->keyring)
            return;
        const SecretService::Keyring& k = *late->keyring;
        const bool answered = k.reach == SecretService::Reach::answered;
        if (answered && k.locked) {
            give(locked());
        } else if (answered && !k.exists && kind == Kind::write) {
            give(noKeyring(kNoKeyring));
        } else {
            warn(QStringLiteral("secret service did not answer in time"));
            give({Status::noAnswer, {}, kNoAnswer});
        }
    };
    SecretService::defaultKeyring(m_limit, job, [late, tell](const SecretService::Keyring& k) {
        late->keyring = k;
        tell();
    });
    QTimer::singleShot(m_limit, job, [late, tell] {
        late->due = true;
        tell();
    });
    job->setAutoDelete(true);
    // Started on the next turn of the event loop, so that even a job that
    // fails at once answers after the caller has returned.
    QTimer::singleShot(0, job, [job] { job->start(); });
}

void KeychainCredentialStore::read(const QString& service, const QString& key, Reply reply)
{
    auto* job = new QKeychain::ReadPasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    run(job, Kind::read,
        [this, service, key](const QKeychain::Job& done, Reply give) {
            if (done.error() == QKeychain::NoError)
                give(answered({Status::ok, static_cast<const QKeychain::ReadPasswordJob&>(done).textData(), {}}));
            else if (done.error() == QKeychain::EntryNotFound)
                confirmAbsent(service, key, std::move(give));
            else
                failed(done.errorString(), Kind::read, std::move(give));
        },
        std::move(reply));
}

// Looks before it reads: a secret kept in a locked keyring is not read (the
// read would ask for the keyring's password), nor is a service that does not
// answer a search asked again.
void KeychainCredentialStore::check(const QString& service, const QString& key, Reply reply)
{
    SecretService::search(service, key, m_limit, this, [this, service, key, reply](const SecretService::Items& items) {
        if (items.reach == SecretService::Reach::noAnswer) {
            warn(QStringLiteral("secret service did not answer in time"));
            reply({Status::noAnswer, {}, kNoAnswer});
        } else if (items.reach == SecretService::Reach::answered && items.locked && !items.unlocked) {
            reply(locked());
        } else {
            read(service, key, reply);
        }
    });
}

void KeychainCredentialStore::write(const QString& service, const QString& key, const QString& secret, Reply reply)
{
    auto* job = new QKeychain::WritePasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    run(job, Kind::write,
        [this, secret](const QKeychain::Job& done, Reply give) {
            if (done.error() == QKeychain::NoError)
                give(answered({Status::ok, secret, {}}));
            else
                failed(done.errorString(), Kind::write, std::move(give));
        },
        std::move(reply));
}

// A locked keyring hides its items from a lookup, which then reads as "not
// found"; the secret service still lists them, as locked.
void KeychainCredentialStore::confirmAbsent(const QString& service, const QString& key, Reply reply)
{
    SecretService::search(service, key, m_limit, this, [this, reply](const SecretService::Items& items) {
        switch (items.reach) {
        case SecretService::Reach::noService: // the answer came from another store and stands
            reply({Status::notFound, {}, {}});
            return;
        case SecretService::Reach::noAnswer: reply({Status::noAnswer, {}, items.error}); return;
        case SecretService::Reach::failed: reply({Status::unavailable, {}, items.error}); return;
        case SecretService::Reach::answered:
            reply(items.locked ? locked() : answered({Status::notFound, {}, {}}));
            return;
        }
    });
}

// Tells a store that refused from a session that has none: a store counts
// when one runs or the bus can start one now. A write the store refuses for
// want of a keyring to keep it in is told apart from a locked keyring.
void KeychainCredentialStore::failed(const QString& error, Kind kind, Reply reply)
{
    warn(QStringLiteral("secret service: \"%1\"").arg(error));
    // Whatever went wrong, the next read or write starts afresh.
    SecretService::forgetSession();
    SecretService::storeAtHand(this, [this, error, kind, reply](bool atHand) {
        if (!atHand) {
            warn(QStringLiteral("no secret service runs or can be started"));
            reply({Status::noService, {}, error});
        } else if (kind == Kind::read) {
            reply({Status::unavailable, {}, error});
        } else {
            SecretService::defaultKeyring(m_limit, this, [this, error, reply](const SecretService::Keyring& keyring) {
                const bool none = keyring.reach == SecretService::Reach::answered && !keyring.exists;
                reply(none ? noKeyring(error) : Result{Status::unavailable, {}, error});
            });
        }
    });
}

CredentialStore::Result KeychainCredentialStore::locked()
{
    warn(QStringLiteral("secret service: the keyring is locked"));
    return {Status::unavailable, {}, kLocked};
}

CredentialStore::Result KeychainCredentialStore::noKeyring(const QString& error)
{
    warn(QStringLiteral("secret service: no keyring to keep the secret in"));
    return {Status::noCollection, {}, error};
}

CredentialStore::Result KeychainCredentialStore::answered(const Result& r)
{
    m_warned.clear();
    return r;
}

void KeychainCredentialStore::warn(const QString& line)
{
    if (m_warned.contains(line))
        return;
    m_warned.insert(line);
    qCWarning(lcKeychain).noquote() << line;
}

void KeychainCredentialStore::watch(std::function<void()> changed)
{
    m_changed = std::move(changed);
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* owner = new QDBusServiceWatcher(SecretService::busName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                SecretService::forgetSession();
                if (!newOwner.isEmpty())
                    collectionChanged();
            });
    for (const QString& signal : {QStringLiteral("CollectionChanged"), QStringLiteral("CollectionCreated")})
        bus.connect(SecretService::busName, SecretService::objectPath, SecretService::interfaceName, signal, this, SLOT(collectionChanged()));
}

void KeychainCredentialStore::collectionChanged()
{
    if (m_changed)
        m_changed();
}
