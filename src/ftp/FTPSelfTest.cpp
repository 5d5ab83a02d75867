/*
 * Builds a small JPEG in memory and uploads it with the FTP client probe over loopback to the
 * first listening port. The probe's text goes on to the caller, a success being replaced by a
 * longer text. With no port open nothing is sent, and the answer comes before run returns.
 */
#include "ftp/FTPSelfTest.h"

#include "ftp/FTPClientProbe.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

const QString FTPSelfTest::namePrefix = QStringLiteral("VORBEL-TEST-");

void FTPSelfTest::run(const Target& target, int limitMs, std::function<void(const QString&)> done, QObject* parent)
{
    if (target.listeningPorts.isEmpty()) {
        done(QStringLiteral("ตู้รับไฟล์ยังไม่เปิด"));
        return;
    }
    const QString name = namePrefix + QString::number(target.now.toSecsSinceEpoch()) + QStringLiteral(".jpg");
    FTPClientProbe::store(
        QStringLiteral("127.0.0.1"), target.listeningPorts.first(), target.username, target.password, name, jpeg(),
        limitMs,
        [done](const QString& result) {
            // Success is recognised only by the Thai word that the probe's text starts with, so
            // the probe's wording and this prefix must change together. Other texts reach the
            // caller unchanged.
            done(result.startsWith(QStringLiteral("สำเร็จ"))
                     ? QStringLiteral("สำเร็จ · เครื่องนี้รับไฟล์และเขียนลงโฟลเดอร์ปลายทางได้ (ไฟล์ทดสอบถูกลบแล้ว ไม่ปนกับรูปงาน) · ต่อไปลองยิงจากกล้องจริง")
                     : result);
        },
        parent);
}

QByteArray FTPSelfTest::jpeg()
{
    QImage image(640, 427, QImage::Format_RGB32);
    image.fill(QColor::fromRgbF(0.13f, 0.16f, 0.22f));
    // Text needs the font system, which only a GUI application has.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The painter lives only in this block, so it has finished with the image before the
        // encoder reads it.
        QPainter painter(&image);
        QFont font;
        font.setPointSize(36);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(160, image.height() - 190), QStringLiteral("VORBEL FTP TEST"));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(image))
        return {};
    return bytes;
}
