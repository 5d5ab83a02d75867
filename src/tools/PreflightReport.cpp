/*
 * Maps levels and row IDs to names and back, and finds the first failing row among chosen checks.
 * One array per enum serves both directions, indexed by the enumerator's number, so a new
 * enumerator needs its name at the same position.
 */
#include "tools/PreflightReport.h"

#include <array>

namespace {

const std::array<QString, 5> levelNames = {QStringLiteral("ok"), QStringLiteral("warn"), QStringLiteral("bad"),
                                           QStringLiteral("info"), QStringLiteral("running")};

const std::array<QString, 13> idNames = {
    QStringLiteral("app"),        QStringLiteral("code"),  QStringLiteral("pdpa"), QStringLiteral("plugin"),
    QStringLiteral("pluginLog"),  QStringLiteral("testUpload"), QStringLiteral("power"), QStringLiteral("lid"),
    QStringLiteral("disk"),       QStringLiteral("folder"), QStringLiteral("ftp"),  QStringLiteral("login"),
    QStringLiteral("device")};

// The index is cast straight back to the enumerator: "bad" sits at index 2 and gives
// PreflightLevel::bad.
template <typename E, size_t N>
std::optional<E> find(const std::array<QString, N>& names, const QString& text)
{
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == text)
            return E(i);
    }
    return std::nullopt;
}

} // namespace

namespace PreflightLevels {

QString rawValue(PreflightLevel level)
{
    return levelNames[size_t(level)];
}

std::optional<PreflightLevel> fromRaw(const QString& text)
{
    return find<PreflightLevel>(levelNames, text);
}

} // namespace PreflightLevels

QString PreflightItem::rawValue(ID id)
{
    return idNames[size_t(id)];
}

std::optional<PreflightItem::ID> PreflightItem::idFromRaw(const QString& text)
{
    return find<ID>(idNames, text);
}

std::optional<PreflightItem> PreflightReport::firstFailed(const QList<PreflightItem::ID>& ids) const
{
    // Walks the rows, not `ids`, so asking for {ftp, folder} yields the folder row when both
    // failed, as judge appends it earlier.
    for (const PreflightItem& item : items) {
        const bool failed = item.level == PreflightLevel::bad || item.level == PreflightLevel::warn;
        if (failed && ids.contains(item.id))
            return item;
    }
    return std::nullopt;
}
