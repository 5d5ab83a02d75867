/*
 * Derives the plug-in's light, text and export folder from log lines. apply clears the watching
 * flag and last time, then judge combines the age of the last line with the newest start or stop
 * message found by scanning backwards. The export folder is read separately, so it is updated even
 * when the last line carries no time.
 */
#include "core/PluginHealth.h"

#include <QFileInfo>
#include <QLocale>

namespace PluginHealth {

namespace {
using State = Health::State;
} // namespace

std::optional<QDateTime> lineTime(const QString& line)
{
    if (line.size() < 20)
        return std::nullopt;
    const QDateTime t = QLocale::c().toDateTime(line.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<bool> watching(const QStringList& lines)
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString text = it->mid(19).trimmed();
        if (text.startsWith(QLatin1String("START watch=")))
            return true;
        if (text.startsWith(QLatin1String("STOP")))
            return false;
    }
    return std::nullopt;
}

std::optional<QString> outFolder(const QStringList& lines)
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->contains(QLatin1String("cfg: watch=")))
            continue;
        const QLatin1String outKey(" out=");
        const qsizetype at = it->indexOf(outKey);
        // The newest configuration line settles the matter; older ones are not consulted when it
        // has no " out=". From "cfg: watch=/a out=/b onlyNew=1" the result is "/b".
        if (at < 0)
            return std::nullopt;
        const qsizetype from = at + outKey.size();
        const qsizetype end = it->indexOf(QLatin1String(" onlyNew="), from);
        return end < 0 ? it->mid(from) : it->mid(from, end - from);
    }
    return std::nullopt;
}

namespace {

// " (เมื่อครู่)", " (N นาทีที่แล้ว)" or nothing after an hour.
QString agoSuffix(qint64 age)
{
    if (age < 60)
        return QStringLiteral(" (เมื่อครู่)");
    if (age < 3600)
        return QStringLiteral(" (") + QString::number(age / 60) + QStringLiteral(" นาทีที่แล้ว)");
    return QString();
}

void judge(Health& h, const QStringList& lines, const QDateTime& last, const QDateTime& now)
{
    const qint64 age = last.secsTo(now);
    h.pluginWatching = watching(lines);
    // An absent start or stop line does not compare equal to false, so it does not count as
    // stopped.
    const bool stopped = h.pluginWatching == false;
    h.pluginLast = last;

    const QString suffix = agoSuffix(age);
    // A line stamped ahead of `now` has a negative age; it counts as fresh and is shown as 0
    // seconds.
    if (age < 45 && !stopped) {
        h.plugin = State::ok;
        h.pluginText = QStringLiteral("กำลังเฝ้า · ล่าสุด ") + QString::number(std::max<qint64>(age, 0)) + QStringLiteral(" วิที่แล้ว");
    } else if (stopped) {
        // A stop 300 seconds ago warns and reads as 5 minutes; from 600 seconds on the state is
        // unknown, and from 3600 the text carries no age.
        h.plugin = age < 600 ? State::warn : State::unknown;
        h.pluginText = QStringLiteral("หยุดเฝ้าแล้ว") + suffix;
    } else {
        h.plugin = age < 600 ? State::warn : State::unknown;
        h.pluginText = QStringLiteral("ไม่ได้เฝ้า") + suffix;
    }
}

} // namespace

bool possible(const AppPaths& paths)
{
    return (paths.bundledPlugin && QFileInfo(*paths.bundledPlugin).isDir()) || QFileInfo(paths.installedPlugin()).isDir();
}

void apply(Health& h, const std::optional<QStringList>& lines, const QDateTime& now)
{
    h.pluginWatching.reset();
    h.pluginLast.reset();
    if (!lines) {
        h.plugin = State::unknown;
        h.pluginText = QStringLiteral("ไม่พบ log ปลั๊กอิน");
        return;
    }
    // When there are no lines, or the last one has no readable time, the light and its text keep
    // their earlier values.
    if (!lines->isEmpty()) {
        if (const auto last = lineTime(lines->last()))
            judge(h, *lines, *last, now);
    }
    if (const std::optional<QString> out = outFolder(*lines))
        h.pluginOut = *out;
}

} // namespace PluginHealth
