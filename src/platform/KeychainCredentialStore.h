#pragma once

#include "platform/CredentialStore.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>

namespace QKeychain {
class Job;
}

// The desktop's secret service (Secret Service over D-Bus, or KWallet)
// through QtKeychain's asynchronous jobs. Never falls back to a plain-text
// copy: a session without any store answers `noService`, and so does one
// whose bus lists a store it cannot start; a store that refuses (a locked
// keyring, whose items a lookup cannot see) answers `unavailable`, one that
// has not answered within the time limit `noAnswer` (unless it waits on the
// user to unlock it: that is a locked keyring), and one without a keyring to
// keep a new secret in `noCollection`.
class KeychainCredentialStore final : public QObject, public CredentialStore {
    Q_OBJECT
public:
    explicit KeychainCredentialStore(std::chrono::milliseconds limit = std::chrono::seconds(20));

    void read(const QString& service, const QString& key, Reply reply) override;
    void check(const QString& service, const QString& key, Reply reply) override;
    void write(const QString& service, const QString& key, const QString& secret, Reply reply) override;
    // Follows the secret service's arrival on the session bus (a new one
    // opens a new session) and its collections' changes (an unlock among them).
    void watch(std::function<void()> changed) override;

private slots:
    void collectionChanged();

private:
    using Answer = std::function<void(const QKeychain::Job& done, Reply give)>;
    enum class Kind { read, write };

    void run(QKeychain::Job* job, Kind kind, Answer answer, Reply reply);
    void confirmAbsent(const QString& service, const QString& key, Reply reply);
    void failed(const QString& error, Kind kind, Reply reply);
    Result locked();
    // A write refused for want of a keyring to keep it in.
    Result noKeyring(const QString& error);
    // A store that answers again may be warned about again.
    Result answered(const Result& r);
    // Writes `line` to the log once while the store keeps failing alike (a
    // stand-in password looks again every 15 seconds).
    void warn(const QString& line);

    std::chrono::milliseconds m_limit;
    std::function<void()> m_changed;
    QSet<QString> m_warned;
};
