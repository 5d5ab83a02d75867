/*
 * Turns the watch list, an older configuration file and the retired folders into one list of
 * folders to search, with a verdict on whether all of them could be seen. confValues parses the
 * file into a Conf; gatherRoots takes that Conf, checks the folders on disk, and names each unseen
 * one in `blockedBy` while clearing `ok`. volumeMissing tells a retired folder that was deleted
 * from one whose disk is unplugged, using mount points passed in by the caller. Nothing is kept
 * between calls.
 */
#include "events/ReleaseRoots.h"

#include "core/FolderKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringDecoder>

namespace ReleaseRoots {

namespace {

// Just these six ASCII characters count, so a no-break space stays part of a value, where
// QString::trimmed would strip it.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

QString trimmedBlanks(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && isBlank(s.at(a)))
        ++a;
    while (b > a && isBlank(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

// Compares with ASCII ranges only. A digit is refused in first place but allowed later, so `SRC2`
// is read as one key and is not mistaken for SRC.
bool isKeyChar(QChar c, bool first)
{
    const char16_t u = c.unicode();
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
    return first ? letter : letter || (u >= '0' && u <= '9');
}

// The value after "=" (blanks already skipped); nothing when the line must be skipped.
std::optional<QString> readValue(const QString& rest)
{
    if (rest.isEmpty())
        return QString();
    static const QString doubles = QStringLiteral("\"\u201C\u201D");
    static const QString singles = QStringLiteral("'\u2018\u2019");
    const QChar open = rest.at(0);
    const QString* quotes = doubles.contains(open) ? &doubles : singles.contains(open) ? &singles : nullptr;
    if (quotes) {
        // Any quote of the same family closes the value, so a curly double quote may be ended by a
        // straight one, while an apostrophe inside double quotes is kept. `"/a b" # x` closes at
        // index 5 and gives `/a b`; an unclosed quote drops the line.
        qsizetype close = 1;
        while (close < rest.size() && !quotes->contains(rest.at(close)))
            ++close;
        if (close >= rest.size())
            return std::nullopt;
        const QString after = trimmedBlanks(rest.mid(close + 1));
        // After the closing quote only a comment may follow; `"/a"b` is dropped whole rather than
        // cut to `/a`.
        if (!after.isEmpty() && !after.startsWith(QLatin1Char('#')))
            return std::nullopt;
        return rest.mid(1, close - 1);
    }
    // Unquoted, a `#` starts a comment only after a blank: `/a#b # old` gives `/a#b`. The loop
    // starts at 1 because it looks at the character before.
    for (qsizetype i = 1; i < rest.size(); ++i) {
        if (rest.at(i) == QLatin1Char('#') && isBlank(rest.at(i - 1))) {
            qsizetype end = i;
            while (end > 0 && isBlank(rest.at(end - 1)))
                --end;
            return rest.left(end);
        }
    }
    return rest;
}

// With home `/home/a`, `~/out` becomes `/home/a/out`. `~bob/out` and `$HOMEX/out` match no prefix
// and come back unchanged; confValues then drops the second for its `$`.
QString expandHome(const QString& v, const QString& home)
{
    for (const QString& whole : {QStringLiteral("~"), QStringLiteral("$HOME"), QStringLiteral("${HOME}")}) {
        if (v == whole)
            return home;
    }
    for (const QString& prefix : {QStringLiteral("~/"), QStringLiteral("$HOME/"), QStringLiteral("${HOME}/")}) {
        if (v.startsWith(prefix))
            return home + QLatin1Char('/') + v.mid(prefix.size());
    }
    return v;
}

// The colon must be in the first segment and not its first character: `r2:x/y` passes, `:x` and
// `dir/a:b` do not.
bool remoteShaped(const QString& v)
{
    if (v.startsWith(QLatin1Char('/')))
        return true;
    const QString head = v.section(QLatin1Char('/'), 0, 0);
    return head.indexOf(QLatin1Char(':'), 1) > 0;
}

bool isDir(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool sameAsRoot(const QString& path, const QStringList& roots)
{
    const QString clean = FolderKeys::cleanPath(path);
    for (const QString& r : roots) {
        if (FolderKeys::cleanPath(r) == clean)
            return true;
    }
    return false;
}

} // namespace

// A line that fails a check is skipped and leaves earlier values alone, so the last acceptable SRC
// and the last acceptable REMOTE win.
std::optional<Conf> confValues(const QString& path, const QString& home, const QString& defaultSrc)
{
    Conf conf{defaultSrc, std::nullopt};
    QFile f(path);
    if (!f.exists())
        return conf;
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Stateless makes a multi-byte character cut off at the end of the file an error. The decoder
    // runs when its result is converted to QString, so hasError has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(f.readAll());
    if (utf8.hasError())
        return std::nullopt;

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (n == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = trimmedBlanks(line);
        if (line.isEmpty() || !isKeyChar(line.at(0), true))
            continue;
        qsizetype i = 1;
        while (i < line.size() && isKeyChar(line.at(i), false))
            ++i;
        const QString key = line.left(i);
        while (i < line.size() && isBlank(line.at(i)))
            ++i;
        // `export SRC=/a` ends here: the key read is `export`, and the next character is not "=".
        if (i >= line.size() || line.at(i) != QLatin1Char('='))
            continue;
        if (key != QLatin1String("SRC") && key != QLatin1String("REMOTE"))
            continue;
        ++i;
        while (i < line.size() && isBlank(line.at(i)))
            ++i;
        const std::optional<QString> raw = readValue(line.mid(i));
        if (!raw)
            continue;
        const QString value = expandHome(*raw, home);
        // A `$` or backtick left after expandHome would need a shell to resolve, so the line is
        // skipped instead of being used as a literal path.
        if (value.isEmpty() || value.contains(QLatin1Char('$')) || value.contains(QLatin1Char('`')))
            continue;
        if (key == QLatin1String("SRC")) {
            if (value.startsWith(QLatin1Char('/')))
                conf.src = value;
        } else if (remoteShaped(value)) {
            conf.remote = value;
        }
    }
    return conf;
}

Roots gatherRoots(const QStringList& folders, bool known, const std::optional<Conf>& conf, const QStringList& retired,
                  const QStringList& mounts)
{
    // Without a readable configuration a folder may be missing from the roots, so the result is
    // not ok. The file name stands in for a path in `blockedBy`, and no retired folder is judged
    // or forgotten.
    if (!conf)
        return Roots{folders, false, {confName}, {}};
    Roots r{folders, known, {}, {}};
    for (const QString& folder : folders) {
        if (!isDir(folder)) {
            r.blockedBy.append(folder);
            r.ok = false;
        }
    }
    // When the file sets no SRC this is the default folder, so a missing default folder blocks as
    // well, unless it is already among the watched ones.
    if (!sameAsRoot(conf->src, r.roots)) {
        if (QFileInfo::exists(conf->src)) {
            r.roots.append(conf->src);
        } else {
            r.blockedBy.append(conf->src);
            r.ok = false;
        }
    }
    for (const QString& old : retired) {
        if (sameAsRoot(old, r.roots))
            continue;
        const QString clean = FolderKeys::cleanPath(old);
        // The order matters. An unmounted disk can leave its empty mount point behind: for
        // `/mnt/d/out` the parent `/mnt/d` may still exist, and testing the parent first would
        // forget a folder that is only unplugged.
        if (QFileInfo::exists(clean)) {
            r.roots.append(old);
        } else if (volumeMissing(clean, mounts)) {
            r.blockedBy.append(old);
            r.ok = false;
        } else if (isDir(QFileInfo(clean).path())) {
            r.forget.append(old);
        } else {
            r.blockedBy.append(old);
            r.ok = false;
        }
    }
    return r;
}

bool remoteMatches(const std::optional<QString>& remote)
{
    if (!remote)
        return true;
    QString r = *remote;
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r == defaultRemote;
}

bool volumeMissing(const QString& path, const QStringList& mounts)
{
    const QStringList parts = FolderKeys::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype depth = 0;
    // `/run/media/a/usb/out` has depth 4 and gives the disk `/run/media/a/usb`; `/mnt/d/x` gives
    // `/mnt/d`. A path that is too short, such as `/media/a`, keeps depth 0 and is not reported
    // missing.
    if (parts.size() >= 3 && parts.at(0) == QLatin1String("media"))
        depth = 3;
    else if (parts.size() >= 4 && parts.at(0) == QLatin1String("run") && parts.at(1) == QLatin1String("media"))
        depth = 4;
    else if (parts.size() >= 2 && parts.at(0) == QLatin1String("mnt"))
        depth = 2;
    if (depth == 0)
        return false;
    const QString disk = QLatin1Char('/') + parts.mid(0, depth).join(QLatin1Char('/'));
    for (const QString& m : mounts) {
        // Only a mount exactly at the disk folder counts; one at a parent such as `/media/a` does
        // not.
        if (FolderKeys::cleanPath(m) == disk)
            return false;
    }
    return true;
}

QStringList mountedRoots()
{
    QStringList out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady())
            out.append(v.rootPath());
    }
    return out;
}

} // namespace ReleaseRoots
