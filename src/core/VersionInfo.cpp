/*
 * Builds the version text shown to people, compares dotted versions number by number, and finds
 * the plug-in's version in two ways: from the Lua files in its folder and from the tail of its
 * debug log. The folder tells what is installed, while the log tells what last ran, so the two can
 * differ. The file readers search the text for patterns and run no Lua; when nothing usable is
 * found they return no value.
 */
#include "core/VersionInfo.h"

#include "core/AsciiText.h"
#include "core/BuildVersion.h"
#include "core/TailLines.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// An unreadable file gives no value, while an empty one gives an empty text.
std::optional<QString> readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

QString orZero(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("0.0.0") : s;
}

QString trimBlanksAndTabs(QString s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && (s[a] == QLatin1Char(' ') || s[a] == QLatin1Char('\t')))
        ++a;
    while (b > a && (s[b - 1] == QLatin1Char(' ') || s[b - 1] == QLatin1Char('\t')))
        --b;
    return s.mid(a, b - a);
}

} // namespace

// The display is built from the members, because the parameters have been moved from by then; this
// relies on display being declared after both of them.
VersionInfo::VersionInfo(QString shortVersion_, QString build_)
    : shortVersion(std::move(shortVersion_))
    , build(std::move(build_))
    , display(makeDisplay(shortVersion, build))
{
}

const VersionInfo& VersionInfo::current()
{
    static const VersionInfo info = from(QStringLiteral(VORBEL_VERSION), QStringLiteral(VORBEL_BUILD_VERSION));
    return info;
}

VersionInfo VersionInfo::from(const QString& shortVersion, const QString& build)
{
    return VersionInfo(orZero(shortVersion), orZero(build));
}

QString VersionInfo::makeDisplay(const QString& shortVersion, const QString& build)
{
    const QStringList parts = build.split(QLatin1Char('.'));
    // Only a fourth part of exactly four ASCII digits is read as a clock time. When both texts are
    // "1.4.2.1530", the first three parts stand in for the short version and the result is "1.4.2
    // (15:30)"; a short "1.4.2" with build "77" falls through to "1.4.2 (77)".
    if (parts.size() == 4 && parts[3].size() == 4 && std::all_of(parts[3].begin(), parts[3].end(), AsciiText::isDigit)) {
        const QString shown = shortVersion != build ? shortVersion : parts.mid(0, 3).join(QLatin1Char('.'));
        return shown + QStringLiteral(" (") + parts[3].left(2) + QLatin1Char(':') + parts[3].right(2) + QLatin1Char(')');
    }
    if (shortVersion == build)
        return shortVersion;
    return shortVersion + QStringLiteral(" (") + build + QLatin1Char(')');
}

// Parts are compared as numbers from the left, so "1.10" is newer than "1.9". A missing part
// counts as 0, and text after a part's digits is ignored, so "1.4.2-beta" equals "1.4.2".
int VersionInfo::compare(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const double va = i < pa.size() ? parseIntJS(pa[i]) : 0;
        const double vb = i < pb.size() ? parseIntJS(pb[i]) : 0;
        if (va != vb)
            return va < vb ? -1 : 1;
    }
    return 0;
}

// Reads an optional sign and the digits after leading white space, and stops at the first other
// character: "12abc" gives 12. The sum is a double, so a long run of digits loses precision
// instead of overflowing an integer.
double VersionInfo::parseIntJS(const QString& s)
{
    static const QString skipped = QStringLiteral(" \t\n\r\v\f\u00A0\uFEFF");
    qsizetype i = 0;
    while (i < s.size() && skipped.contains(s[i]))
        ++i;
    double sign = 1;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            sign = -1;
        ++i;
    }
    double value = 0;
    for (; i < s.size() && AsciiText::isDigit(s[i]); ++i)
        value = value * 10 + (s[i].unicode() - '0');
    return sign * value;
}

// Returns the first line that passes all the checks; a line that fails one is skipped and the
// search goes on. Text after the closing quote is ignored.
std::optional<QString> VersionInfo::luaReturnString(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& raw : text.split(lineBreak)) {
        const QString line = trimBlanksAndTabs(raw);
        if (!line.startsWith(QLatin1String("return")))
            continue;
        const QString rest = trimBlanksAndTabs(line.mid(6));
        if (rest.isEmpty() || (rest[0] != QLatin1Char('"') && rest[0] != QLatin1Char('\'')))
            continue;
        // The closing quote must be the same character as the opening one. For "1.4.2" in quotes
        // it stands at index 6, which leaves the 5 characters between.
        const qsizetype close = rest.indexOf(rest[0], 1);
        if (close < 0)
            continue;
        const QString version = rest.mid(1, close - 1);
        if (version.isEmpty() || version.size() > 20 || !AsciiText::onlyLettersDigitsAnd(version, u".-"))
            continue;
        return version;
    }
    return std::nullopt;
}

std::optional<QString> VersionInfo::infoLuaVersion(const QString& text)
{
    // The table may span several lines, but it ends at the first closing brace, so a nested table
    // would cut it short.
    static const QRegularExpression table(QStringLiteral("VERSION\\s*=\\s*\\{[^}]*\\}"));
    const QRegularExpressionMatch found = table.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    const QString body = found.captured(0);
    QStringList values;
    for (const char* key : {"major", "minor", "revision", "build"}) {
        const QRegularExpression entry(QStringLiteral("\\b%1\\s*=\\s*([0-9]+)").arg(QLatin1String(key)));
        const QRegularExpressionMatch m = entry.match(body);
        bool ok = false;
        const qlonglong value = m.hasMatch() ? m.captured(1).trimmed().toLongLong(&ok) : 0;
        values.append(QString::number(ok ? value : 0));
    }
    return values.join(QLatin1Char('.'));
}

std::optional<QString> VersionInfo::pluginVersion(const QString& pluginDir)
{
    std::optional<QString> v;
    if (const std::optional<QString> text = readText(pluginDir + QStringLiteral("/VorbelVersion.lua")))
        v = luaReturnString(*text);
    // A text without a digit, such as "dev", is not accepted yet; it is returned at the end only
    // if Info.lua yields no version.
    if (v && std::any_of(v->begin(), v->end(), AsciiText::isDigit))
        return v;
    if (const std::optional<QString> text = readText(pluginDir + QStringLiteral("/Info.lua"))) {
        if (std::optional<QString> info = infoLuaVersion(*text))
            return info;
    }
    return v;
}

std::optional<QString> VersionInfo::runningPluginVersion(const QString& logPath)
{
    const std::optional<FileTail> tail = tailLines(logPath, 262144);
    if (!tail)
        return std::nullopt;
    // The search starts at the newest line, and the first line with either marker decides: if no
    // version can be read from it, the result is none, not an older line's version.
    for (auto it = tail->lines.crbegin(); it != tail->lines.crend(); ++it) {
        const QString& line = *it;
        if (!line.contains(QLatin1String("cfg: watch=")) && !line.contains(QLatin1String("  loaded ver=")))
            continue;
        const qsizetype at = line.lastIndexOf(QLatin1String(" ver="));
        if (at < 0)
            return std::nullopt;
        QString version;
        // The 5 skips the length of " ver="; the version then runs to the next white space or the
        // end of the line.
        for (qsizetype i = at + 5; i < line.size() && !line[i].isSpace(); ++i)
            version += line[i];
        if (version.isEmpty())
            return std::nullopt;
        return version;
    }
    return std::nullopt;
}
