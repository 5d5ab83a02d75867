#pragma once

#include <QByteArray>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

// Moves one upload's bytes from its data connection into its temporary file
// on a worker thread (blocking reads of at most 256 KiB, each written at
// once), so that neither network reads nor disk writes run on the main
// thread; when asked, it hashes them on the way. Owns both descriptors from
// start() on and closes them.
class FTPUploadPump {
public:
    using Clock = std::chrono::steady_clock;

    struct Outcome {
        qint64 bytes = 0;   // bytes written to the file
        int dataError = 0;  // errno of the data connection's end; 0 for an orderly close
        int writeError = 0; // errno of a failed write; 0 when every write succeeded
        bool closed = false; // the file was closed without error
        QByteArray digest;   // SHA-256 of the bytes written, when asked for
    };
    using Done = std::function<void(const Outcome&)>;

    // `done` is called on the worker thread when the transfer ends, unless
    // abort() came first; callers hand it on to their own thread. With
    // `digest` the bytes are hashed as they arrive.
    static std::shared_ptr<FTPUploadPump> start(QThreadPool& pool, int socketFd, int fileFd, bool digest, Done done);

    // Stops the transfer from any thread; the worker then closes both
    // descriptors. A `done` already on its way may still arrive.
    void abort();

    // True once the peer has closed its side (its last bytes may still be
    // on their way to the file), or the transfer is over.
    bool peerClosed();

    qint64 bytes() const { return m_bytes.load(); }
    Clock::time_point lastByteAt() const { return Clock::time_point(Clock::duration(m_lastByte.load())); }

    FTPUploadPump(int socketFd, int fileFd, bool digest);

private:
    void run(const Done& done);

    std::mutex m_lock; // guards m_socket against close while abort() shuts it down
    int m_socket;
    const int m_file;
    const bool m_digest;
    bool m_aborted = false;
    std::atomic<qint64> m_bytes{0};
    std::atomic<Clock::rep> m_lastByte;
};
