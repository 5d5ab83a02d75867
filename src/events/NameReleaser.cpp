/*
 * Works out which deleted job names can be released and sends the commands for them to the
 * injected runner. A pass reads the list, corrects what earlier passes remembered, gives up if its
 * inputs cannot be relied on, and then handles the names one by one. The absence, release and
 * retry times live on between passes: one pass starts a name's clock and a later one releases it.
 * pass() admits one caller at a time, which is what protects that state.
 */
#include "events/NameReleaser.h"

#include "core/FolderKeys.h"
#include "web/TrashScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {

const QString kEvents = QStringLiteral("events/");
const QString kDeletedFiles = QStringLiteral("_deleted_files/");
const QString kDeleted = QStringLiteral("_deleted/");

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Every entry name of every root, loosely keyed; nothing when a root cannot be listed.
std::optional<QSet<QString>> localKeys(const QStringList& roots)
{
    QSet<QString> keys;
    for (const QString& root : roots) {
        const QFileInfo info(root);
        // One root that cannot be listed voids the whole answer; skipping it would make a folder
        // that lives there look absent and let its name be released.
        if (!info.isDir() || !info.isReadable() || !info.isExecutable())
            return std::nullopt;
        // Plain files, hidden entries and broken links count too: whatever bears the name keeps it
        // from being released.
        const QStringList names =
            QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& n : names)
            keys.insert(NameReleaser::looseKey(n));
    }
    return keys;
}

} // namespace

NameReleaser::NameReleaser(QString tool, QString conf, Exec exec, std::function<QDateTime()> clock)
    : m_tool(std::move(tool))
    , m_conf(std::move(conf))
    , m_exec(std::move(exec))
    , m_clock(std::move(clock))
{
}

std::optional<NameReleaser::Output> NameReleaser::pass(const Input& input, const QDateTime& now)
{
    {
        // The mutex is held only to test and set the flag, not during the work, because the runner
        // may block and an overlapping caller should return at once instead of waiting.
        QMutexLocker locked(&m_lock);
        if (m_busy)
            return std::nullopt;
        m_busy = true;
    }
    Output out = passUnlocked(input, now);
    // Taking the mutex again also hands the maps over properly to the next pass, which may run on
    // another thread.
    QMutexLocker locked(&m_lock);
    m_busy = false;
    return out;
}

NameReleaser::Output NameReleaser::passUnlocked(const Input& input, const QDateTime& now)
{
    const QDateTime start = m_clock();
    const QFileInfo listInfo(input.tsv);
    const std::optional<QDateTime> mtime = listInfo.exists() ? std::optional<QDateTime>(listInfo.lastModified()) : std::nullopt;
    std::optional<QStringList> names;
    if (QFile f(input.tsv); f.open(QIODevice::ReadOnly))
        names = parseStrict(QString::fromUtf8(f.readAll()));
    // The list may be up to 900 s old or dated up to 300 s ahead of now, both limits included; a
    // missing file is not fresh.
    const bool fresh = mtime && mtime->msecsTo(now) <= qint64(freshForSeconds) * 1000
        && now.msecsTo(*mtime) <= qint64(aheadSeconds) * 1000;

    // Remembered state is corrected only from a list that is both recent and fully parsed. A name
    // that has left the list loses its absence time, so it starts from zero if it comes back.
    if (fresh && names) {
        const QSet<QString> listed(names->cbegin(), names->cend());
        for (auto it = m_absentSince.begin(); it != m_absentSince.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_absentSince.erase(it);
        // The web has forgotten a name released before this list was written.
        for (auto it = m_released.begin(); it != m_released.end();)
            it = !listed.contains(it.key()) && it.value() < *mtime ? m_released.erase(it) : std::next(it);
        // A list written a minute after a release still shows the name: it did not take.
        for (const QString& name : *names) {
            const auto at = m_released.constFind(name);
            if (at != m_released.cend() && at.value().msecsTo(*mtime) >= qint64(absentForSeconds) * 1000) {
                // The name starts over. Its absence time was dropped at the release, so it must be
                // missing for another 60 s, and clearing the marks lets a new refusal be logged.
                m_released.remove(name);
                m_failLogged.remove(name);
                m_busyLogged.remove(name);
            }
        }
    }

    std::optional<QSet<QString>> local;
    std::optional<QString> skipped;
    // The first reason that applies is reported. The roots are listed last, in the condition
    // itself, so getting past this chain means that names and local are both set.
    if (!input.rootsKnown || !input.remoteOK || input.roots.isEmpty())
        skipped = QStringLiteral("config");
    else if (!fresh)
        skipped = QStringLiteral("stale");
    else if (!names)
        skipped = QStringLiteral("unparseable");
    else if (!(local = localKeys(input.roots)))
        skipped = QStringLiteral("root");
    if (skipped) {
        // Absence must be seen again over good passes.
        m_absentSince.clear();
        Output out;
        out.skipped = skipped;
        out.recent = recentNames();
        // The other two reasons leave nothing to count: either the names did not parse or a root
        // could not be listed.
        if (*skipped == QLatin1String("config") || *skipped == QLatin1String("stale"))
            out.waiting = waitingCount(names, localKeys(input.roots));
        return out;
    }

    Output out;
    int attempts = 0;
    for (const QString& name : *names) {
        if (m_released.contains(name))
            continue;
        // A folder that reappears resets the clock, so the absence has to be unbroken across the
        // passes that look.
        if (local->contains(looseKey(name))) {
            m_absentSince.remove(name);
            continue;
        }
        const auto since = m_absentSince.constFind(name);
        // The first sighting only notes the time. A name found missing at 12:00:00 is still held
        // at 12:00:45 and goes on from 12:01:00.
        if (since == m_absentSince.cend()) {
            m_absentSince.insert(name, now);
            continue;
        }
        if (since.value().msecsTo(now) < qint64(absentForSeconds) * 1000)
            continue;
        if (!safeName(name)) {
            // Logged once for the life of this object, as the name would otherwise be reported on
            // every pass.
            if (!m_oddLogged.contains(name)) {
                m_oddLogged.insert(name);
                out.log.append(QStringLiteral("ไม่ปลดชื่อ ") + quoted(name)
                               + QStringLiteral(" ให้อัตโนมัติ — ชื่อมีตัวอักษรพิเศษ · ใช้ชื่องานอื่นแทน"));
            }
            continue;
        }
        if (const auto retry = m_retryAt.constFind(name); retry != m_retryAt.cend() && now < retry.value())
            continue;
        // Goes on instead of leaving the loop, so the names after the fifth attempt still have
        // their absence started or reset. A name passed over here gets no retry delay.
        if (attempts >= maxPerScan)
            continue;
        ++attempts;
        const Result result = release(name, out);
        if (result == Result::released) {
            // Dates the release by the caller's now plus the time spent so far: with now at
            // 12:00:00 and 20 s of work, 12:00:20. Later passes compare this with the list's file
            // time.
            m_released.insert(name, now.addMSecs(start.msecsTo(m_clock())));
            m_absentSince.remove(name);
            m_retryAt.remove(name);
            m_failLogged.remove(name);
            m_busyLogged.remove(name);
            out.released.append(name);
            out.log.append(QStringLiteral("♻️ ปลดชื่อ ") + quoted(name)
                           + QStringLiteral(" แล้ว — ไม่มีโฟลเดอร์นี้ในเครื่อง ใช้ชื่อนี้กับงานใหม่ได้"));
            continue;
        }
        m_retryAt.insert(name, now.addSecs(retryAfterSeconds));
        // Busy and failed are remembered apart, so a name that is first refused and then fails
        // gets one line for each, and repeats stay silent.
        QSet<QString>& logged = result == Result::busy ? m_busyLogged : m_failLogged;
        if (logged.contains(name))
            continue;
        logged.insert(name);
        if (result == Result::busy)
            out.log.append(QStringLiteral("ยังไม่ปลดชื่อ ") + quoted(name)
                           + QStringLiteral(" — บนคลาวด์ยังมีรูปในโฟลเดอร์ชื่อนี้ (ลบงานยังไม่เสร็จ หรือมีงานที่ใช้ชื่อนี้อยู่)"));
        else
            out.log.append(QStringLiteral("ปลดชื่อ ") + name + QStringLiteral(" ไม่สำเร็จ — จะลองใหม่"));
    }
    out.recent = recentNames();
    return out;
}

// Looks for live photos before deleting anything: whatever lsf finds under events/ stops the
// release as busy, and an unclear answer stops it as failed. A retry runs all the steps again from
// the start.
NameReleaser::Result NameReleaser::release(const QString& name, Output& out)
{
    // The store may hold the folder in another Unicode form than the list shows. A plain ASCII
    // name gives one form and one lsf call; a name with a composed accent gives two.
    QStringList forms{name};
    for (const QString& form : {name.normalized(QString::NormalizationForm_C), name.normalized(QString::NormalizationForm_D)}) {
        if (!forms.contains(form))
            forms.append(form);
    }
    for (const QString& form : forms) {
        const ExecResult r = call({QStringLiteral("lsf"), bucket + kEvents + form + QLatin1Char('/')}, out);
        if (r.status == 0 && !r.output.trimmed().isEmpty())
            return Result::busy;
        if (r.status != 0 && r.status != 3)
            return Result::failed;
    }
    // For both deleting commands statuses 3 and 4 are accepted like 0. A purge that fails
    // otherwise ends the attempt before the entry under _deleted/ is touched.
    const ExecResult purge = call({QStringLiteral("purge"), bucket + kDeletedFiles + name + QLatin1Char('/')}, out);
    if (purge.status != 0 && purge.status != 3 && purge.status != 4)
        return Result::failed;
    const ExecResult del = call({QStringLiteral("deletefile"), bucket + kDeleted + name}, out);
    return del.status == 0 || del.status == 3 || del.status == 4 ? Result::released : Result::failed;
}

NameReleaser::ExecResult NameReleaser::call(const QStringList& arguments, Output& out)
{
    ++out.calls;
    return m_exec(m_tool, arguments + QStringList{QStringLiteral("--config"), m_conf});
}

int NameReleaser::waitingCount(const std::optional<QStringList>& names, const std::optional<QSet<QString>>& local) const
{
    if (!names || !local)
        return 0;
    int n = 0;
    for (const QString& name : *names) {
        if (!m_released.contains(name) && !local->contains(looseKey(name)))
            ++n;
    }
    return n;
}

QStringList NameReleaser::recentNames() const
{
    // Hash order is arbitrary; sorting makes equal sets give equal output.
    QStringList out = m_released.keys();
    out.sort();
    return out;
}

bool NameReleaser::safeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name == QStringLiteral("\uFF0E") || name == QStringLiteral("\uFF0E\uFF0E") || name.startsWith(QLatin1Char('_')))
        return false;
    // The name becomes part of a store path, so a separator in it would point the commands
    // somewhere else. U+FFFD is what the UTF-8 decoder puts in place of invalid bytes, so a name
    // holding it is not the one that was stored.
    for (const char32_t c : name.toUcs4()) {
        if (c <= 0x1F || c == U'/' || c == U'\\' || c == 0x7F || c == 0x201B || (c >= 0x2400 && c <= 0x2421) || c == 0xFFFD)
            return false;
    }
    return true;
}

// A full-width A (U+FF21) folds to U+FF41, and 0xFF41 - 0xFF01 + 0x21 is 0x61, a plain "a". A
// match that is too loose only keeps a name from being released.
QString NameReleaser::looseKey(const QString& name)
{
    QString s = FolderKeys::nfcKey(name).toCaseFolded();
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return s.toCaseFolded();
}

// One bad line rejects the whole text, because a partial list would look as if the web had
// forgotten the other names. Empty text is valid and gives an empty list.
std::optional<QStringList> NameReleaser::parseStrict(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 3 || !TrashScan::isoDate(fields.at(0).trimmed()))
            return std::nullopt;
        if (!integer.match(fields.at(1).trimmed()).hasMatch())
            return std::nullopt;
        // The name is everything after the second tab, so it may contain tabs itself: fields "a"
        // and "b/" give "a", a tab and "b".
        QString name = fields.mid(2).join(QLatin1Char('\t'));
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        if (name.isEmpty())
            return std::nullopt;
        // Checked after the slashes are cut, so "Job" and "Job/" count as one name and cannot use
        // up two attempts.
        if (!out.contains(name))
            out.append(name);
    }
    return out;
}
