#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

// What the credential store asks the desktop's secret service (the Secret
// Service on the session bus) itself, beside QtKeychain's jobs. Every
// question answers later, on the calling thread, unless `context` is gone by
// then; none of them raises a prompt or waits for the user.
namespace SecretService {

// Where the secret service answers on the session bus.
extern const QString busName;
extern const QString objectPath;
extern const QString interfaceName;

// How a question fared.
enum class Reach {
    answered,
    noService, // no session bus, or no secret service runs or could be started
    noAnswer,  // the service did not answer within the time limit
    failed,    // it answered with another error
};

// The items kept under a service name and a key, as the secret service
// lists them: a locked keyring still lists its items, as locked.
struct Items {
    Reach reach = Reach::failed;
    bool unlocked = false; // one can be read now
    bool locked = false;   // one is kept in a locked keyring
    QString error;         // why, when not answered
};
void search(const QString& service, const QString& key, std::chrono::milliseconds limit, QObject* context,
            std::function<void(const Items&)> done);

// The keyring new secrets go into (the one under the "default" alias).
struct Keyring {
    Reach reach = Reach::failed;
    bool exists = false; // none when no keyring was ever made
    bool locked = false;
    QString error;
};
void defaultKeyring(std::chrono::milliseconds limit, QObject* context, std::function<void(const Keyring&)> done);

// Whether a store runs on the session bus, or the bus can start one now (a
// secret service, or a wallet). One the bus lists but cannot start (stopped
// for good, its program gone or failing) does not count.
void storeAtHand(QObject* context, std::function<void(bool)> done);

// QtKeychain reads and writes through libsecret, which keeps one connection
// to the secret service for the whole process, with the session its secrets
// travel in. A service started again (a new login) knows neither, and every
// later read fails with "The session does not exist". Forgetting them makes
// the next read or write open new ones.
void forgetSession();

} // namespace SecretService
