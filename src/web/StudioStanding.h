#pragma once

#include "web/StudioInfo.h"
#include "web/UploaderState.h"
#include "web/WebReplies.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class SettingsStore;
class StudioNotifications;

// What the web runtime knows of this machine's standing with the studio: the
// studio record, the web's generation, whether the key is confirmed or
// refused, the network diagnosis, a second running copy and the storage
// figure. The storage figure and the record's used bytes are one value:
// whichever of the two studio answers came last sets both, so every page
// that shows the studio's storage shows the same number. Each value is published with its own change signal, emitted only
// on a real change; main thread only. The policies that are functions of
// these values alone live here too.
class StudioStanding final : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString&)>;

    // The studio record starts as the one saved in `settings`, and the key
    // counts as confirmed when there is one.
    StudioStanding(SettingsStore& settings, StudioNotifications& notices, Log log, QObject* parent = nullptr);

    const std::optional<StudioInfo>& studio() const { return m_studio; }
    WebGeneration webGeneration() const { return m_webGeneration; }
    bool codeOK() const { return m_codeOK; }
    bool badKey() const { return m_badKey; }
    // Hash of the refused key, while it is refused.
    std::optional<size_t> badKeyHash() const { return m_badKeyHash; }
    std::optional<UploaderState> netIssue() const { return m_netIssue; }
    bool otherInstance() const { return m_otherInstance; }
    const std::optional<QString>& storageText() const { return m_storageText; }
    std::optional<double> storageBytes() const { return m_storageBytes; }

    // Publishes the record, saves it (none: removes the saved one), logs a
    // new status and posts the studio notice.
    void setStudio(const std::optional<StudioInfo>& info);
    void setWebGeneration(WebGeneration generation);
    void setCodeOK(bool ok);
    // The web refused the stored key; its hash follows once it is read.
    void refuseKey();
    void setBadKeyHash(std::optional<size_t> hash) { m_badKeyHash = hash; }
    // The key is no longer known to be refused (a new key, a studio record, leaving).
    void clearBadKey();
    void setNetIssue(std::optional<UploaderState> issue);
    void setOtherInstance(bool other);
    // A storage read: `bytes` used of `max` (none: the record's limit).
    void setStorage(qint64 bytes, std::optional<qint64> max);

    // "500 MB / 25 GB", "ใช้ 12 GB · ไม่จำกัด" or the size alone without a limit.
    static QString storageLine(qint64 used, std::optional<qint64> max, bool unlimited);

    // The runtime may use the web at all.
    bool usable() const;
    // A key is confirmed but the studio record has not arrived yet.
    bool awaitingRecord() const;
    // The stop the uploader must observe before a pass; none lets it run.
    std::optional<UploaderState> desiredGate() const;
    // Studio writes are blocked for this machine (device or agreement), by
    // the record or by the state the uploader last reported.
    bool writeBlocked(UploaderState uploaderState) const;
    // This machine is blocked by the record `studio`.
    static bool deviceBlocked(const std::optional<StudioInfo>& studio);

signals:
    void studioChanged();
    void webGenerationChanged();
    void codeOKChanged();
    void badKeyChanged();
    void netIssueChanged();
    void otherInstanceChanged();
    void storageChanged();

private:
    // Publishes `bytes` of `max` as the storage figure.
    void publishStorage(qint64 bytes, std::optional<qint64> max);

    template <typename T>
    void assign(T& field, T value, void (StudioStanding::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*changed)();
    }

    SettingsStore& m_settings;
    StudioNotifications& m_notices;
    const Log m_log;
    std::optional<StudioInfo> m_studio;
    WebGeneration m_webGeneration = WebGeneration::unknown;
    bool m_codeOK = false;
    bool m_badKey = false;
    std::optional<size_t> m_badKeyHash;
    std::optional<UploaderState> m_netIssue;
    bool m_otherInstance = false;
    std::optional<QString> m_storageText;
    std::optional<double> m_storageBytes;
};
