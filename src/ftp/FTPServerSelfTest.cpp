// The self-test: one upload to this very server over the loopback address.
#include "ftp/FTPServer.h"

#include "ftp/FTPClientProbe.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

void FTPServer::selfTest(std::function<void(const QString&)> done)
{
    // Here done is called before selfTest() returns, so a caller must be ready for the answer at
    // once.
    if (!m_listening || m_listeningPorts.isEmpty()) {
        done(QStringLiteral("ตู้รับไฟล์ยังไม่เปิด"));
        return;
    }
    // The seconds since the epoch give runs in different seconds different names.
    const QString name = testPrefix + QString::number(now().toSecsSinceEpoch()) + QStringLiteral(".jpg");
    FTPClientProbe::store(
        QStringLiteral("127.0.0.1"), m_listeningPorts.first(), username(), m_password, name, testJPEG(),
        m_env.selfTestLimitMs,
        [done](const QString& result) {
            // The outcome is recognised by the first word of the probe's text. A change of that
            // word there must be made here too, or a success is shown as the bare probe result.
            done(result.startsWith(QStringLiteral("สำเร็จ"))
                     ? QStringLiteral("สำเร็จ · Mac รับไฟล์และเขียนลงโฟลเดอร์ปลายทางได้ (ไฟล์ทดสอบถูกลบแล้ว ไม่ปนกับรูปงาน) · ต่อไปลองยิงจากกล้องจริง")
                     : result);
        },
        this);
}

QByteArray FTPServer::testJPEG()
{
    QImage image(640, 427, QImage::Format_RGB32);
    image.fill(QColor::fromRgbF(0.13f, 0.16f, 0.22f));
    // Text needs the font system, which only a GUI application has.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QPainter painter(&image);
        QFont font;
        font.setPointSize(36);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The point is the left end of the text's baseline: y is 427 - 190 = 237, just below the
        // middle of the image.
        painter.drawText(QPoint(160, image.height() - 190), QStringLiteral("VORBEL FTP TEST"));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    // A failed write gives an empty array, not a partly written image.
    if (!writer.write(image))
        return {};
    return bytes;
}
