#pragma once

#include "cameras/FTPCameraRow.h"
#include "core/ChangeTo.h"
#include "ftp/FTPCameraLedger.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class SettingsStore;

// The registry of the day's cameras. The FTP server counts by IP address;
// the registry learns from received photos which camera body (serial,
// model) uses which address, gives every camera of the day a letter and a
// colour, keeps the user's nicknames, and, when another camera takes over an
// address, sets the counts of the camera that left aside so that each keeps
// its own figures. Only the nicknames are stored ("ftpCameraNames").
//
// Main thread only; every change of a published map emits changed().
class FTPCameraBook : public QObject {
    Q_OBJECT
public:
    struct Identity {
        std::optional<QString> model;  // display model name
        std::optional<QString> serial; // body serial
        bool operator==(const Identity&) const = default;
    };
    // Today's counts of a camera that no longer uses the address it was counted under.
    struct Retired {
        FTPCameraStats stats;
        Identity identity;
        bool operator==(const Retired&) const = default;
    };

    static const QString namesKey; // "ftpCameraNames"

    FTPCameraBook(SettingsStore& settings, const QDateTime& now, QObject* parent = nullptr);

    // Published state.
    const QMap<QString, Identity>& identities() const { return m_identities; } // by IP address
    const QMap<QString, int>& letters() const { return m_letters; }            // by camera key
    const QMap<QString, QString>& names() const { return m_names; }            // by name key
    const QMap<QString, Retired>& retired() const { return m_retired; }        // by camera key
    const QMap<QString, FTPCameraStats>& baselines() const { return m_baselines; } // by IP address
    const QString& day() const { return m_day; }

    // "sn:" + serial, else "m:" + model + "@" + address, else "ip:" + address.
    static QString key(const QString& ip, const std::optional<Identity>& identity);
    // The key of an address with what is known of it now.
    QString key(const QString& ip) const;
    // The camera key that holds this letter text.
    std::optional<QString> keyOfLetter(const QString& letter) const;
    // "sn:" keys stand for themselves; other keys get "|" and the day key.
    static QString nameKey(const QString& key, const QString& day);
    // The lowest index not among the map's values.
    static int freeLetter(const QMap<QString, int>& letters);
    // The counters of an address less what it had counted before a baseline.
    static FTPCameraStats subtract(const FTPCameraStats& s, const std::optional<FTPCameraStats>& baseline);

    // A new value of the server's per-camera ledger.
    void sync(const QMap<QString, FTPCameraStats>& cams, const QDateTime& now);
    // The identity read from a photo that came from `ip`.
    void noteIdentity(const QString& ip, const std::optional<QString>& model, const std::optional<QString>& serial);
    // Sets (or, with a blank text, clears) a camera's nickname.
    void setName(const QString& key, const QString& text);
    // The nickname editor: reaches the row's camera by its letter.
    void rename(const FTPCameraRow& row, const QString& text);

    // The rows of the day's cameras.
    QList<FTPCameraRow> rows(const QMap<QString, FTPCameraStats>& cams, const QDateTime& now) const;
    static QList<FTPCameraRow> rows(const QMap<QString, FTPCameraStats>& cams,
                                    const QMap<QString, Identity>& identities,
                                    const QMap<QString, int>& letters,
                                    const QMap<QString, QString>& names,
                                    const QString& day, const QDateTime& now,
                                    const QMap<QString, FTPCameraStats>& baselines = {},
                                    const QMap<QString, Retired>& retired = {});
    // The camera that sent a photo: by its serial, else by its address.
    std::optional<FTPCameraRow> row(const std::optional<QString>& serial, const std::optional<QString>& ip,
                                    const QList<FTPCameraRow>& rows) const;
    // The camera's name for an address, with its model when known.
    std::optional<QString> label(const QString& ip, const QList<FTPCameraRow>& rows) const;

signals:
    void changed();

private:
    template <class T>
    void publish(T& field, const T& value)
    {
        if (changeTo(field, value))
            emit changed();
    }
    // Ledger entries in the order cameras were first seen; ties by address text.
    static QList<FTPCameraStats> inSeenOrder(const QMap<QString, FTPCameraStats>& cams);
    void assignLetters(const QMap<QString, FTPCameraStats>& cams);
    bool keepsName(const QString& nameKey) const;
    void saveNames();

    SettingsStore& m_settings;
    QMap<QString, Identity> m_identities;
    QMap<QString, int> m_letters;
    QMap<QString, QString> m_names;
    QMap<QString, Retired> m_retired;
    QMap<QString, FTPCameraStats> m_baselines;
    QMap<QString, FTPCameraStats> m_marks;
    QString m_day;
    QMap<QString, FTPCameraStats> m_lastCams;
};
