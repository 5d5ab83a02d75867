#pragma once

#include <QString>

#include <functional>

// The system's store of secrets (passwords the application keeps for the
// user). Each secret lives under a service name and a key.
//
// Reads and writes answer later, through a callback on the calling thread
// (the main thread), never before the call returns; nothing waits for them.
class CredentialStore {
public:
    enum class Status {
        ok,           // the secret was read or written
        notFound,     // the store answered: nothing is kept under this key
        unavailable,  // a store is there but refused (locked): it may hold the secret
        noAnswer,     // a store runs but did not answer in time: it may hold the secret
        noCollection, // a store runs but has no keyring to keep a new secret in (none was ever made)
        noService,    // this session has no store at all (no session bus, no secret service running or startable)
    };

    struct Result {
        Status status = Status::unavailable;
        QString value; // the secret when a read succeeded
        QString error; // a readable reason when status is neither `ok` nor `notFound`
        bool operator==(const Result&) const = default;
    };

    using Reply = std::function<void(const Result&)>;

    virtual ~CredentialStore() = default;
    // May ask the user first (the desktop's prompt to unlock the keyring).
    virtual void read(const QString& service, const QString& key, Reply reply) = 0;
    // A read that never asks the user: a secret the store keeps locked
    // answers `unavailable` unread. For looking again and again.
    virtual void check(const QString& service, const QString& key, Reply reply) = 0;
    virtual void write(const QString& service, const QString& key, const QString& secret, Reply reply) = 0;
    // `changed` runs whenever the store may have become reachable or been
    // unlocked, so that a refused read or write can be tried again.
    virtual void watch(std::function<void()> changed) = 0;
};
