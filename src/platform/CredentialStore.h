#pragma once

#include <QString>

// The system's store of secrets (passwords the application keeps for the
// user). Each secret lives under a service name and a key.
//
// Reads and writes answer synchronously; an implementation over an
// asynchronous service waits for its answer with a time limit.
class CredentialStore {
public:
    enum class Status {
        ok,          // the secret was read or written
        notFound,    // the store answered: nothing is kept under this key
        unavailable, // no store could be reached, or it refused
    };

    struct Result {
        Status status = Status::unavailable;
        QString value; // the secret when a read succeeded
        QString error; // a readable reason when status is `unavailable`
        bool operator==(const Result&) const = default;
    };

    virtual ~CredentialStore() = default;
    virtual Result read(const QString& service, const QString& key) = 0;
    virtual Result write(const QString& service, const QString& key, const QString& secret) = 0;
};
