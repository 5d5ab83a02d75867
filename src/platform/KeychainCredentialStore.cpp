#include "platform/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcKeychain, "vorbel.keychain")

namespace {

// Runs a QtKeychain job to its end (or the time limit) inside a local event loop.
// Returns false on time-out; the job then deletes itself when it ends.
bool runJob(QKeychain::Job* job, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->start();
    if (!finished)
        loop.exec();
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
    }
    return finished;
}

CredentialStore::Result failure(const QKeychain::Job& job)
{
    if (job.error() == QKeychain::EntryNotFound)
        return {CredentialStore::Status::notFound, {}, {}};
    qCWarning(lcKeychain) << "secret service:" << job.errorString();
    return {CredentialStore::Status::unavailable, {}, job.errorString()};
}

CredentialStore::Result timedOut()
{
    qCWarning(lcKeychain) << "secret service did not answer in time";
    return {CredentialStore::Status::unavailable, {}, QStringLiteral("the secret service did not answer")};
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(std::chrono::milliseconds limit)
    : m_limit(limit)
{
}

CredentialStore::Result KeychainCredentialStore::read(const QString& service, const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setInsecureFallback(false);
    job->setKey(key);
    if (!runJob(job, m_limit))
        return timedOut();
    Result r = job->error() == QKeychain::NoError ? Result{Status::ok, job->textData(), {}} : failure(*job);
    delete job;
    return r;
}

CredentialStore::Result KeychainCredentialStore::write(const QString& service, const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    if (!runJob(job, m_limit))
        return timedOut();
    Result r = job->error() == QKeychain::NoError ? Result{Status::ok, secret, {}} : failure(*job);
    if (r.status == Status::notFound)
        r = {Status::unavailable, {}, job->errorString()};
    delete job;
    return r;
}
