#pragma once

#include <QDBusContext>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>

namespace testsupport {

// A stand-in for systemd-logind's manager object: Inhibit hands out the read
// end of a pipe and keeps the write end, so a test can see whether the
// caller still holds the lock.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogind() override;

    QList<QStringList> calls; // what, who, why, mode
    bool refuse = false;

    // Locks handed out whose holder has not closed them yet.
    int heldLocks() const;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode);

private:
    QList<int> m_writeEnds;
};

} // namespace testsupport
