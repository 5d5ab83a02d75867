#pragma once

#include "ftp/FTPUploadPump.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class FTPSessionHost;
class TcpConnection;

// The upload of one session (STOR): its hidden temporary file, the pump that
// moves the data into it off the main thread, and the watch for a transfer
// that stalls. The session decides what each outcome means to the camera.
class FTPUpload final : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    // `context` lives on the main thread and outlives the host's pump pool:
    // the pump's outcome comes back through it.
    FTPUpload(FTPSessionHost& host, QObject* context, QObject* parent);
    // Stops a running transfer and deletes the temporary file.
    ~FTPUpload() override;

    // Creates the temporary file for `name`; false when it cannot be made.
    // A file named after its content (`byContent`) is hashed as it arrives.
    bool begin(const QString& name, bool byContent);
    // Moves the data of `data` (taken over) into the file.
    void receive(TcpConnection* data, int generation);
    // The transfer ended: the file is closed and no longer this upload's;
    // its path, or nothing when no file was open.
    std::optional<QString> release(const FTPUploadPump::Outcome& outcome);
    // Stops the transfer and deletes the temporary file.
    void discard();
    // The transfer's events of its generation are dropped from now on.
    void stopWatching();

    bool open() const { return m_temp.has_value(); }           // a file is open
    bool receiving() const { return m_pump != nullptr; }      // its data is moving
    // The camera has sent all of its data (its outcome may still be on its way).
    bool dataEnded() const { return m_pump && m_pump->peerClosed(); }
    QString name() const { return m_name; }                   // "" when none is open
    bool byContent() const { return m_byContent; }
    qint64 bytes() const;
    Clock::time_point lastByteAt() const;
    double seconds() const { return std::chrono::duration<double>(Clock::now() - m_began).count(); }

signals:
    // The pump finished the transfer of `generation`.
    void pumped(int generation, const FTPUploadPump::Outcome& outcome);
    // No data came for the host's stall limit.
    void stalled(int generation);

private:
    void watch(int generation);

    FTPSessionHost& m_host;
    QObject* const m_context;
    std::shared_ptr<FTPUploadPump> m_pump;
    int m_fileFd = -1; // the temporary file until its pump takes it
    std::optional<QString> m_temp;
    QString m_name;
    bool m_byContent = false;
    qint64 m_doneBytes = 0;
    Clock::time_point m_began;
    Clock::time_point m_lastByteAt;
    QTimer m_watch;
};
