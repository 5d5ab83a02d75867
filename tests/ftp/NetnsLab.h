#pragma once

#include <QString>
#include <QStringList>

// A network namespace joined to this machine by a veth pair, made for one
// test: the server listens in the test process (host side), and clients made
// inside the namespace reach it from addresses that are not loopback, as
// cameras on the Wi-Fi do. Needs root; `available()` is false (with a reason)
// when it cannot be made.
class NetnsLab {
public:
    // `extraCameras` more addresses inside the namespace (second, third camera).
    explicit NetnsLab(int extraCameras = 0);
    ~NetnsLab();
    NetnsLab(const NetnsLab&) = delete;
    NetnsLab& operator=(const NetnsLab&) = delete;

    bool available() const { return m_ready; }
    QString whyNot() const { return m_whyNot; }

    QString hostAddress() const { return m_prefix + QStringLiteral(".1"); }   // the server's side
    QString cameraAddress(int n = 0) const; // n-th client address inside the namespace

    // A TCP socket that lives in the namespace (usable from any thread).
    int socket(int family) const;
    // The client addresses leave the network without a word (no reset, no
    // close), as cameras whose Wi-Fi is gone: what is sent to them is
    // dropped unanswered.
    bool dropOff();
    // Runs a program inside the namespace while the event loop goes on;
    // returns its exit code (-1 when it failed or timed out), output in `out`.
    int run(const QStringList& command, QByteArray* out = nullptr, int timeoutMs = 30'000) const;

private:
    bool sh(const QStringList& args);

    QString m_name;
    QString m_hostIf;
    QString m_peerIf; // the namespace's side
    QString m_prefix; // "10.a.b"
    int m_nsFd = -1;
    bool m_ready = false;
    QString m_whyNot;
};
