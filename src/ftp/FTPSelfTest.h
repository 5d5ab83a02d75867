#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QObject;

// The self-test: one upload of a small JPEG to this very server over the
// loopback address, answered with one Thai result text. The store deletes
// the file again (see namePrefix).
namespace FTPSelfTest {

// File-name prefix of the self-test's upload.
extern const QString namePrefix;

struct Target {
    QList<quint16> listeningPorts; // the server's FTP ports open now
    QString username;
    QString password;
    QDateTime now;
};

// Runs the test; `done` gets the result once, at the latest after `limitMs`.
void run(const Target& target, int limitMs, std::function<void(const QString&)> done, QObject* parent);

// The uploaded photo.
QByteArray jpeg();

} // namespace FTPSelfTest
