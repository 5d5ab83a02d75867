#pragma once

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageSnapshot.h"
#include "ftp/FTPCameraLedger.h"

#include <QMap>
#include <QStringList>

#include <optional>

// Invented, self-consistent FTP page snapshots for drawing the page without
// a running server (the page gallery, the tests and the overview's demo).
namespace FTPPageDemo {

// `keyringLocked`: the keyring could not be read at start, a stand-in
// password serves and a camera set up with the kept one was refused.
enum class State { off, waiting, live, busy, idle, loginFail, keyringLocked };

// One camera's page in `state`; `photos` are the received files, newest first.
FTPPageSnapshot make(State state, const QStringList& photos = {}, FTPRoute route = FTPRoute::lightroom,
                     const std::optional<QList<quint16>>& ports = std::nullopt);
// Three cameras sending today, with `names` as their nicknames by registry key.
FTPPageSnapshot multi(const QStringList& photos = {}, FTPRoute route = FTPRoute::lightroom,
                      const QMap<QString, QString>& names = {});

// The three cameras' counters, identities and letters, by address.
struct Cameras {
    QMap<QString, FTPCameraStats> cams;
    QMap<QString, FTPCameraBook::Identity> ids;
    QMap<QString, int> letters;
};
Cameras cameraStats(const QDateTime& now);

} // namespace FTPPageDemo
