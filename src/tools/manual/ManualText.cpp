/*
 * Splits a manual string into weighted runs for display. The joiners are invisible characters that
 * forbid a line break.
 */
#include "tools/manual/ManualText.h"

#include <QStringList>

QList<ManualRun> manualText(const QString& s)
{
    const QChar joiner(0x2060);
    QString text = s;
    text.replace(QStringLiteral("คลาวด์"), QStringLiteral("คลา") + joiner + QStringLiteral("ว") + joiner + QStringLiteral("ด์"));
    text.replace(QStringLiteral("เราเตอร์"), QStringLiteral("เรา") + joiner + QStringLiteral("เตอร์"));
    text.replace(QStringLiteral("พรีเซ็ต"), QStringLiteral("พรี") + joiner + QStringLiteral("เซ็ต"));
    QList<ManualRun> runs;
    const QStringList pieces = text.split(QStringLiteral("**"));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Empty pieces are skipped but still counted: "**b**" splits into "", "b", "", so "b"
        // keeps odd index 1 and is bold.
        if (!pieces[i].isEmpty())
            runs.append({pieces[i], i % 2 == 1});
    }
    return runs;
}
