/*
 * Builds the short texts of a camera row: its letter, default name and status.
 */
#include "cameras/FTPCameraRow.h"

QString FTPCameraRow::letterOf(int index)
{
    // Index 27 gives 27 % 26 = 1, so B, and 27 / 26 + 1 = 2, so "B2".
    const QChar base(QLatin1Char('A').unicode() + index % 26);
    if (index < 26)
        return QString(base);
    return QString(base) + QString::number(index / 26 + 1);
}

QString FTPCameraRow::quietText(int minutes)
{
    if (minutes >= 60)
        return QStringLiteral("เงียบ ") + QString::number(minutes / 60) + QStringLiteral(" ชม.");
    return QStringLiteral("เงียบ ") + QString::number(qMax(minutes, 1)) + QStringLiteral(" นาที");
}

QString FTPCameraRow::defaultName(const QString& letter)
{
    return QStringLiteral("กล้อง ") + letter;
}

QString FTPCameraRow::statusText() const
{
    // A recent photo is tested before the open session, so a camera with both reads as sending.
    if (recent)
        return QStringLiteral("ส่งอยู่");
    if (live)
        return QStringLiteral("ต่ออยู่");
    return quietText(quietMinutes);
}
