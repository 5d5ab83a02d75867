#pragma once

#include "ftp/StandInReason.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

enum class FTPEventKind { connect, login, loginFailed, upload, suspect, failed, disconnect, drop, phoneCheck, error };

QString rawValue(FTPEventKind kind);
// Exactly one of the ten raw values; anything else gives no value.
std::optional<FTPEventKind> parseFTPEventKind(const QString& raw);

inline size_t qHash(FTPEventKind kind, size_t seed = 0) { return qHash(rawValue(kind), seed); }

// One entry of the FTP server's event list.
struct FTPEvent {
    QUuid id = QUuid::createUuid();
    QDateTime time;
    QString ip;
    FTPEventKind kind = FTPEventKind::connect;
    QString detail; // terse Thai detail; the screens make a friendly line of it
    // A refused login while a stand-in password served (the keyring could
    // not give the cameras' own): a camera that sent the right user name was
    // not to blame, also once the keyring gives it again.
    bool standIn = false;
    // ... and why it could not.
    StandInReason standInReason = StandInReason::locked;

    bool operator==(const FTPEvent&) const = default;
};
