#pragma once

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QPromise>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QWebEngineProfile;
class QWebEnginePage;

// Reaches the web storage (localStorage) of an origin without showing a page:
// a hidden page on the shared profile loads a tiny blank document that counts
// as belonging to the origin, runs a script there and hands back its text
// answer. No step waits longer than `timeout`. Main thread only; the answers
// are futures that finish on the main thread.
class OffscreenStorage : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds timeout{8000};

    // `profile` must outlive the object.
    explicit OffscreenStorage(QWebEngineProfile& profile, QObject* parent = nullptr,
                              std::chrono::milliseconds wait = timeout);
    ~OffscreenStorage() override;

    // The value under `slot` (only its letters and digits are kept), empty
    // when the slot is empty; nothing when the storage cannot be read.
    QFuture<std::optional<QString>> get(const QString& origin, const QString& slot);
    // Runs `js` in the origin's blank page: its text answer, the empty text
    // for any other value, nothing when the page did not load, the script
    // raised an error, no answer came in time, or the page stopped showing
    // the origin before the answer came.
    QFuture<std::optional<QString>> run(const QString& origin, const QString& js);
    // Makes the origin's blank page ready; false when it did not load in time.
    QFuture<bool> ensure(const QString& origin);

    static QString getScript(const QString& slot);

private:
    void finish(bool ok);
    bool ready(const QString& origin) const;

    QWebEnginePage* m_page;
    const std::chrono::milliseconds m_wait;
    std::optional<QString> m_loadedOrigin;
    std::optional<QString> m_loadingOrigin;
    bool m_loading = false;
    QMap<int, std::shared_ptr<QPromise<bool>>> m_waiters;
    int m_nextId = 0;
};
