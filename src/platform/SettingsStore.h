#pragma once

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The user's settings store: one JSON object file holding typed values
// (bool, number, text, list, map, bytes, date). Readers follow the usual
// settings conventions: a missing or mistyped value reads as the type's empty
// value, never as an error.
//
// A change is seen by readers at once; the file is rewritten atomically on a
// writer thread of the store's own, so the caller never waits on the disk.
// Changes made while a write is queued or running join the next write, and a
// value set to what it already is writes nothing. The file on disk is always
// one complete version; destroying the store (or flush()) waits for the last.
//
// Services take a SettingsStore& so tests can hand them a store over a
// temporary file; the application uses standard().
class SettingsStore : public QObject {
    Q_OBJECT
public:
    // A settings file larger than this is taken as damaged: a real one holds
    // a few kilobytes, and reading a huge one would hold the start for long
    // and take many times its size in memory.
    static constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

    explicit SettingsStore(QString filePath, QObject* parent = nullptr);
    ~SettingsStore() override;

    // The process-wide store at <XDG config>/VORBEL VI VADI/settings.json.
    static SettingsStore& standard();
    static QString standardPath();

    QString filePath() const { return m_path; }

    bool contains(const QString& key) const;
    QVariant value(const QString& key) const; // invalid when absent

    // Typed readers. Absent or unconvertible values give std::nullopt / empty / 0 / false.
    std::optional<QString> string(const QString& key) const;
    bool boolean(const QString& key) const;
    qint64 integer(const QString& key) const;
    double number(const QString& key) const;
    std::optional<double> optionalNumber(const QString& key) const;
    QStringList stringList(const QString& key) const;
    QVariantList list(const QString& key) const;
    QVariantMap map(const QString& key) const;
    QByteArray data(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QStringList keys() const;

    // Waits until every change made so far is on disk (quitting, tests).
    void flush();
    // True when the last finished write reached the disk.
    bool lastWriteOk() const;
    // Where a damaged (or oversized) file found at start was kept; the store then started empty.
    std::optional<QString> damagedCopy() const { return m_damagedCopy; }

signals:
    void changed(const QString& key);

private:
    void load();
    void scheduleSave(); // called with m_lock held
    void writeLatest();  // on the writer thread
    void announce(const QString& key);

    const QString m_path;
    mutable QMutex m_lock;
    QVariantMap m_values;
    bool m_writeQueued = false;
    bool m_lastWriteOk = true;
    std::optional<QString> m_damagedCopy;
    QThreadPool m_writer; // one thread: writes land in the order they were made
};
