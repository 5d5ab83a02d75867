#include "web/UploaderLists.h"

#include "core/FolderKeys.h"
#include "core/Links.h"
#include "core/TsvField.h"
#include "web/StudioInfo.h"
#include "web/TrashScan.h"
#include "web/UploaderFiles.h"

#include <QDir>

#include <algorithm>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QString dash(const QString& field)
{
    return field.isEmpty() ? QStringLiteral("-") : field;
}

QString skipKey(const QString& code, const QString& name)
{
    return code + QLatin1Char('\t') + tsvField(name);
}

QString ledgerLine(const QString& name, const LedgerRow& r, bool dashEmpty)
{
    auto f = [dashEmpty](const QString& s) { return dashEmpty ? dash(s) : s; };
    return QStringList{name, QString::number(r.size), r.mtime, f(r.md5), f(r.fullAt), f(r.thumbAt)}.join(QLatin1Char('\t'));
}

} // namespace

UploaderLists::UploaderLists(QString dir, Clock clock)
    : m_dir(std::move(dir))
    , m_clock(std::move(clock))
{
}

void UploaderLists::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_changes.jobs = true;
    UploaderFiles::ensureDirs(m_dir);

    for (const QStringList& f : UploaderFiles::records(UploaderFiles::readText(m_dir + QStringLiteral("/jobs.tsv")).value_or(QString()))) {
        if (f.size() >= 2 && !f[0].isEmpty() && Links::okCode(f[1]))
            m_jobs.insert(jobKey(f[0]), f[1]);
    }

    for (const QStringList& f : UploaderFiles::records(UploaderFiles::readText(m_dir + QStringLiteral("/skip.tsv")).value_or(QString()))) {
        const std::optional<qint64> size = f.size() >= 5 ? UploaderFiles::decimal(f[2]) : std::nullopt;
        if (!size)
            continue;
        SkipRow row{*size, f[3], f[4], std::nullopt};
        if (f.size() >= 6) {
            if (const auto limit = UploaderFiles::decimal(f[5]))
                row.limitMB = int(std::clamp<qint64>(*limit, INT_MIN, INT_MAX));
        }
        m_skips.insert(f[0] + QLatin1Char('\t') + f[1], row);
    }

    const QDir removed(m_dir + QStringLiteral("/removed"));
    for (const QString& file : removed.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QSet<QString> names;
        const QString text = UploaderFiles::readText(removed.filePath(file)).value_or(QString());
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names.insert(line);
        m_removed.insert(file.chopped(4), names);
    }

    QSet<QString> trash;
    for (const TrashScan::Marker& m : TrashScan::parse(UploaderFiles::readText(m_dir + QStringLiteral("/.state/trash.tsv")).value_or(QString())))
        trash.insert(FolderKeys::nfcKey(m.name));
    m_trashSet = trash;
}

QString UploaderLists::jobKey(const QString& folder)
{
    return tsvField(FolderKeys::nfcKey(folder));
}

std::optional<QString> UploaderLists::code(const QString& folder) const
{
    const auto it = m_jobs.constFind(jobKey(folder));
    if (it == m_jobs.cend())
        return std::nullopt;
    return *it;
}

std::optional<QString> UploaderLists::folderOf(const QString& code) const
{
    for (auto it = m_jobs.cbegin(); it != m_jobs.cend(); ++it) {
        if (it.value() == code)
            return it.key();
    }
    return std::nullopt;
}

bool UploaderLists::setJob(const QString& folder, const QString& code)
{
    const QString key = jobKey(folder);
    if (m_jobs.value(key) == code && m_jobs.contains(key))
        return false;
    m_jobs.insert(key, code);
    m_changes.jobs = true;
    appendTo(m_dir + QStringLiteral("/jobs.tsv"), key + QLatin1Char('\t') + code + QLatin1Char('\t') + UploaderFiles::iso(m_clock()));
    return true;
}

bool UploaderLists::forgetJob(const QString& folder)
{
    if (m_jobs.remove(jobKey(folder)) == 0)
        return false;
    m_changes.jobs = true;
    writeJobs();
    return true;
}

void UploaderLists::writeJobs()
{
    QString text;
    for (auto it = m_jobs.cbegin(); it != m_jobs.cend(); ++it)
        text += it.key() + QLatin1Char('\t') + it.value() + QLatin1Char('\t') + UploaderFiles::iso(m_clock()) + QLatin1Char('\n');
    rewrite(m_dir + QStringLiteral("/jobs.tsv"), text);
}

QString UploaderLists::ledgerPath(const QString& code) const
{
    return m_dir + QStringLiteral("/ledger/") + code + QStringLiteral(".tsv");
}

const QHash<QString, LedgerRow>& UploaderLists::ledger(const QString& code)
{
    if (const auto it = m_ledgers.constFind(code); it != m_ledgers.cend())
        return *it;
    QHash<QString, LedgerRow> rows;
    int lines = 0;
    for (const QStringList& f : UploaderFiles::records(UploaderFiles::readText(ledgerPath(code)).value_or(QString()))) {
        const std::optional<qint64> size = f.size() >= 6 ? UploaderFiles::decimal(f[1]) : std::nullopt;
        if (!size)
            continue;
        rows.insert(f[0], LedgerRow{*size, f[2], f[3], f[4], f[5]});
        ++lines;
    }
    m_ledgerLines.insert(code, lines);
    const int sent = int(std::count_if(rows.cbegin(), rows.cend(), [](const LedgerRow& r) { return r.fullDone(); }));
    m_sent.insert(code, sent);
    if (onSentChanged)
        onSentChanged(code, sent);
    return *m_ledgers.insert(code, rows);
}

std::optional<LedgerRow> UploaderLists::row(const QString& code, const QString& name)
{
    const QHash<QString, LedgerRow>& rows = ledger(code);
    const auto it = rows.constFind(tsvField(name));
    if (it == rows.cend())
        return std::nullopt;
    return *it;
}

int UploaderLists::setRow(const QString& code, const QString& name, const LedgerRow& row)
{
    ledger(code);
    const QString key = tsvField(name);
    QHash<QString, LedgerRow>& rows = m_ledgers[code];
    const auto old = rows.constFind(key);
    const int change = int(row.fullDone()) - int(old != rows.cend() && old->fullDone());
    rows.insert(key, row);
    if (change != 0) {
        const int sent = m_sent[code] += change;
        if (onSentChanged)
            onSentChanged(code, sent);
    }
    m_changes.names[code].insert(key);
    appendTo(ledgerPath(code), ledgerLine(key, row, true));
    const int lines = ++m_ledgerLines[code];
    if (lines > 50 && lines > 2 * rows.size())
        compact(code);
    return change;
}

void UploaderLists::compact(const QString& code)
{
    const QHash<QString, LedgerRow>& rows = ledger(code);
    QStringList names;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it->fullDone() || it->thumbDone())
            names.append(it.key());
    }
    std::sort(names.begin(), names.end());
    QString text;
    for (const QString& name : names)
        text += ledgerLine(name, rows.value(name), false) + QLatin1Char('\n');
    rewrite(ledgerPath(code), text);
    m_ledgerLines.insert(code, int(rows.size()));
}

void UploaderLists::setSkip(const QString& code, const LocalFile& file, ApiCode refusal, int tooLargeMB)
{
    const bool tooLarge = refusal == ApiCode::too_large;
    const SkipRow row{file.size, file.mtimeKey(), ApiCodes::rawValue(refusal), tooLarge ? std::optional<int>(tooLargeMB) : std::nullopt};
    m_skips.insert(skipKey(code, file.name), row);
    m_changes.names[code].insert(tsvField(file.name));
    QStringList fields{code, tsvField(file.name), QString::number(row.size), row.mtime, row.code};
    if (tooLarge)
        fields.append(QString::number(tooLargeMB));
    appendTo(m_dir + QStringLiteral("/skip.tsv"), fields.join(QLatin1Char('\t')));
}

std::optional<SkipRow> UploaderLists::skip(const QString& code, const QString& name) const
{
    const auto it = m_skips.constFind(skipKey(code, name));
    if (it == m_skips.cend())
        return std::nullopt;
    return *it;
}

bool UploaderLists::stillTooLarge(const SkipRow& row, const LocalFile& file, int tooLargeMB)
{
    const int recorded = row.limitMB.value_or(int(StudioLimits::defaults().maxFileMB));
    if (recorded >= tooLargeMB)
        return true;
    return file.size > qint64(std::max(tooLargeMB, 1)) * kMiB;
}

bool UploaderLists::skipped(const QString& code, const LocalFile& file, int tooLargeMB) const
{
    const std::optional<SkipRow> row = skip(code, file.name);
    if (!row || row->size != file.size || row->mtime != file.mtimeKey())
        return false;
    if (row->code != QLatin1String("too_large"))
        return true;
    return stillTooLarge(*row, file, tooLargeMB);
}

bool UploaderLists::isRemoved(const QString& code, const QString& name) const
{
    const auto it = m_removed.constFind(code);
    return it != m_removed.cend() && it->contains(tsvField(name));
}

void UploaderLists::addRemoved(const QString& code, const QString& name)
{
    const QString key = tsvField(name);
    QSet<QString>& names = m_removed[code];
    if (names.contains(key))
        return;
    names.insert(key);
    m_changes.names[code].insert(key);
    appendTo(m_dir + QStringLiteral("/removed/") + code + QStringLiteral(".txt"), key);
}

void UploaderLists::appendTo(const QString& path, const QString& line)
{
    if (!UploaderFiles::append(path, line) && onWriteFailed)
        onWriteFailed(path);
}

void UploaderLists::rewrite(const QString& path, const QString& text)
{
    if (!UploaderFiles::writeAtomic(path, text) && onWriteFailed)
        onWriteFailed(path);
}
