/*
 * Reduces paths to keys and compares those as text, without resolving symbolic links. The list
 * functions compare by key but hand back entries as they were stored.
 */
#include "core/FolderKeys.h"

#include <QDir>
#include <QSet>

namespace FolderKeys {

QString cleanPath(const QString& p)
{
    QString s = p;
    // Only the user's own home is expanded; "~ann/x" keeps its "~".
    if (s == QLatin1String("~") || s.startsWith(QLatin1String("~/")))
        s = QDir::homePath() + s.mid(1);
    s = QDir::cleanPath(s);
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString nfcKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C);
}

QString pathKey(const QString& p)
{
    return nfcKey(cleanPath(p.trimmed())).toLower();
}

bool isInside(const QString& path, const QString& folder)
{
    // The general test below would look for "//", which a cleaned path does not begin with.
    if (folder == QLatin1String("/"))
        return path != QLatin1String("/");
    // The added "/" keeps "/a/bc" from counting as inside "/a/b".
    return path.startsWith(folder + QLatin1Char('/'));
}

std::optional<QString> nestingClash(const QString& newFolder, const QStringList& list)
{
    const QString n = pathKey(newFolder);
    for (const QString& e : list) {
        const QString k = pathKey(e);
        if (k == n || isInside(n, k) || isInside(k, n))
            return e;
    }
    return std::nullopt;
}

QStringList foldersInside(const QString& folder, const QStringList& list)
{
    const QString f = pathKey(folder);
    QStringList out;
    for (const QString& e : list) {
        if (isInside(pathKey(e), f))
            out.append(e);
    }
    return out;
}

QSet<QString> keys(const QStringList& list)
{
    QSet<QString> out;
    for (const QString& e : list)
        out.insert(pathKey(e));
    return out;
}

} // namespace FolderKeys
