#pragma once

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The user's settings store: one JSON object file holding typed values
// (bool, number, text, list, map, bytes, date), rewritten atomically on every
// change. Readers follow the usual settings conventions: a missing or
// mistyped value reads as the type's empty value, never as an error.
//
// Services take a SettingsStore& so tests can hand them a store over a
// temporary file; the application uses standard().
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(QString filePath, QObject* parent = nullptr);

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

    // True when the last write reached the disk.
    bool lastWriteOk() const;

signals:
    void changed(const QString& key);

private:
    void load();
    bool save(); // called with m_lock held
    void announce(const QString& key);

    const QString m_path;
    mutable QMutex m_lock;
    QVariantMap m_values;
    bool m_lastWriteOk = true;
};
