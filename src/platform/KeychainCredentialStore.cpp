#include "platform/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcKeychain, "vorbel.keychain")

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

CredentialStore::Result failure(const QKeychain::Job& job)
{
    if (job.error() == QKeychain::EntryNotFound)
        return {CredentialStore::Status::notFound, {}, {}};
    qCWarning(lcKeychain) << "secret service:" << job.errorString();
    return {CredentialStore::Status::unavailable, {}, job.errorString()};
}

// Starts the job and answers once: with `answer` of the finished job, or
// "unavailable" when the time limit comes first (the job then ends unheard).
void run(QKeychain::Job* job, std::chrono::milliseconds limit,
         std::function<CredentialStore::Result(const QKeychain::Job&)> answer, CredentialStore::Reply reply)
{
    auto once = std::make_shared<CredentialStore::Reply>(std::move(reply));
    QObject::connect(job, &QKeychain::Job::finished, job, [once, answer = std::move(answer)](QKeychain::Job* done) {
        if (*once)
            std::exchange(*once, nullptr)(answer(*done));
    });
    QTimer::singleShot(limit, job, [once] {
        if (!*once)
            return;
        qCWarning(lcKeychain) << "secret service did not answer in time";
        std::exchange(*once, nullptr)(
            {CredentialStore::Status::unavailable, {}, QStringLiteral("the secret service did not answer")});
    });
    job->setAutoDelete(true);
    // Started on the next turn of the event loop, so that even a job that
    // fails at once answers after the caller has returned.
    QTimer::singleShot(0, job, [job] { job->start(); });
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(std::chrono::milliseconds limit)
    : m_limit(limit)
{
}

void KeychainCredentialStore::read(const QString& service, const QString& key, Reply reply)
{
    auto* job = new QKeychain::ReadPasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    run(job, m_limit,
        [](const QKeychain::Job& done) {
            const auto& readJob = static_cast<const QKeychain::ReadPasswordJob&>(done);
            return done.error() == QKeychain::NoError ? Result{Status::ok, readJob.textData(), {}} : failure(done);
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
        [secret](const QKeychain::Job& done) {
            if (done.error() == QKeychain::NoError)
                return Result{Status::ok, secret, {}};
            const Result r = failure(done);
            return r.status == Status::notFound ? Result{Status::unavailable, {}, done.errorString()} : r;
        },
        std::move(reply));
}

void KeychainCredentialStore::watch(std::function<void()> changed)
{
    m_changed = std::move(changed);
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* arrival = new QDBusServiceWatcher(kSecretService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(arrival, &QDBusServiceWatcher::serviceRegistered, this, &KeychainCredentialStore::collectionChanged);
    const QString service = QStringLiteral("org.freedesktop.Secret.Service");
    for (const QString& signal : {QStringLiteral("CollectionChanged"), QStringLiteral("CollectionCreated")})
        bus.connect(kSecretService, QStringLiteral("/org/freedesktop/secrets"), service, signal, this,
                    SLOT(collectionChanged()));
}

void KeychainCredentialStore::collectionChanged()
{
    if (m_changed)
        m_changed();
}
