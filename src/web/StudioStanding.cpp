/*
 * Holds the values that decide whether the web may be used, and signals their changes. Setters
 * compare first, so writing an equal value emits nothing. A new record is stored in memory, saved
 * to the settings, reflected in the storage figure and only then announced. The queries at the end
 * combine these values without changing them.
 */
#include "web/StudioStanding.h"

#include "core/Fmt.h"
#include "platform/SettingsStore.h"
#include "web/PassGate.h"
#include "web/StudioNotifications.h"

// m_codeOK is initialised from m_studio, so m_studio must stay declared before it in the class.
StudioStanding::StudioStanding(SettingsStore& settings, StudioNotifications& notices, Log log, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_notices(notices)
    , m_log(std::move(log))
    , m_studio(StudioInfo::load(settings))
    , m_codeOK(m_studio.has_value())
{
    if (m_studio)
        publishStorage(m_studio->usageBytes, std::nullopt);
}

void StudioStanding::setStudio(const std::optional<StudioInfo>& info)
{
    // An identical record stops here: no save, log line, signal or notice.
    if (info == m_studio)
        return;
    // Read before m_studio is replaced. An absent record compares as an empty status, so the first
    // record counts as a status change.
    const std::optional<StudioStatus> oldStatus = m_studio ? std::optional(m_studio->status) : std::nullopt;
    const bool statusChanged = oldStatus != (info ? std::optional(info->status) : std::nullopt);
    m_studio = info;
    if (info)
        info->save(m_settings);
    else
        m_settings.remove(QStringLiteral("studioInfo"));
    if (statusChanged && info)
        m_log(QStringLiteral("สตูดิโอ: ") + info->name + QStringLiteral(" · ") + info->statusThai());
    // Runs after m_studio is replaced, so the new record's limit applies, and before
    // studioChanged, so listeners find a matching figure. Removing the record leaves the last
    // figure in place.
    if (info)
        publishStorage(info->usageBytes, std::nullopt);
    emit studioChanged();
    m_notices.post(StudioNotifications::vorbelStudioChanged);
}

void StudioStanding::setWebGeneration(WebGeneration generation)
{
    assign(m_webGeneration, generation, &StudioStanding::webGenerationChanged);
}

void StudioStanding::setCodeOK(bool ok)
{
    assign(m_codeOK, ok, &StudioStanding::codeOKChanged);
}

void StudioStanding::refuseKey()
{
    assign(m_badKey, true, &StudioStanding::badKeyChanged);
}

void StudioStanding::clearBadKey()
{
    assign(m_badKey, false, &StudioStanding::badKeyChanged);
    // The hash has no signal of its own and is dropped even when the flag was already false.
    m_badKeyHash.reset();
}

void StudioStanding::setNetIssue(std::optional<UploaderState> issue)
{
    assign(m_netIssue, issue, &StudioStanding::netIssueChanged);
}

void StudioStanding::setOtherInstance(bool other)
{
    assign(m_otherInstance, other, &StudioStanding::otherInstanceChanged);
}

void StudioStanding::setStorage(qint64 bytes, std::optional<qint64> max)
{
    publishStorage(bytes, max);
    // Keeps the record's used bytes equal to the figure just published. Only the copy in memory
    // changes here.
    if (m_studio && m_studio->usageBytes != bytes) {
        m_studio->usageBytes = bytes;
        emit studioChanged();
    }
}

void StudioStanding::publishStorage(qint64 bytes, std::optional<qint64> max)
{
    // A limit passed in wins over the record's own limit.
    if (!max && m_studio)
        max = m_studio->limits.maxBytes;
    std::optional<QString> text = storageLine(bytes, max, m_studio && m_studio->unlimited());
    // Text and bytes must both match to skip. m_storageBytes starts empty, so a first figure of 0
    // bytes is still published.
    if (text == m_storageText && double(bytes) == m_storageBytes)
        return;
    m_storageText = std::move(text);
    m_storageBytes = double(bytes);
    emit storageChanged();
}

QString StudioStanding::storageLine(qint64 used, std::optional<qint64> max, bool unlimited)
{
    if (unlimited)
        return QStringLiteral("ใช้ ") + Fmt::bytes(used) + QStringLiteral(" · ไม่จำกัด");
    // A limit below 1 counts as none: with a maximum of 0 the size stands alone.
    if (!max || *max < 1)
        return Fmt::bytes(used);
    return Fmt::bytes(used) + QStringLiteral(" / ") + Fmt::bytes(*max);
}

bool StudioStanding::usable() const
{
    // Only a web known to be old rules out use; an unknown generation passes.
    if (!m_codeOK || m_badKey || m_otherInstance || m_webGeneration == WebGeneration::old || !m_studio)
        return false;
    const StudioStatus s = m_studio->status;
    return s != StudioStatus::blocked && s != StudioStatus::suspended && s != StudioStatus::removed;
}

bool StudioStanding::awaitingRecord() const
{
    // Unlike usable(), this ignores a second running copy.
    return m_codeOK && !m_badKey && m_webGeneration != WebGeneration::old && !m_studio;
}

std::optional<UploaderState> StudioStanding::desiredGate() const
{
    return PassGate::gateFor(m_webGeneration, m_badKey, m_studio.has_value(), m_codeOK, m_netIssue);
}

bool StudioStanding::writeBlocked(UploaderState uploaderState) const
{
    // Either source is enough, so a block reported by the uploader counts even while the record
    // shows none.
    if (deviceBlocked(m_studio) || (m_studio && m_studio->termsBlocked()))
        return true;
    const UploaderState s = uploaderState;
    return s == UploaderState::deviceLimit || s == UploaderState::deviceRevoked || s == UploaderState::termsRequired;
}

bool StudioStanding::deviceBlocked(const std::optional<StudioInfo>& studio)
{
    return studio && studio->device && studio->device->blocked();
}
