/*
 * Turns the server's published values into ready-to-show strings. It keeps no state, so equal
 * inputs give equal results and a caller can compare two of them to detect a change.
 */
#include "tools/manual/ManualFTPLive.h"

#include "cameras/FTPPageInputs.h"
#include "cameras/FTPPageSnapshot.h"

#include <QStringList>

ManualFTPLive ManualFTPLive::make(const FTPServerView& ftp, bool showPassword)
{
    ManualFTPLive v;
    if (!ftp.enabled)
        v.switchOff = QStringLiteral("สวิตช์ รับรูปจากกล้อง ในหน้า โหมด FTP ยังปิดอยู่ — เปิดก่อน กล้องถึงจะต่อเข้ามาได้");
    v.address = ftp.primaryIP.value_or(QStringLiteral("— เครื่องนี้ยังไม่ได้ต่อ Wi-Fi"));
    v.addressCopy = ftp.primaryIP;

    // Written as the FTP page writes them: lowest first, five digits, a dash for none.
    FTPPageSnapshot page;
    page.ports = ftp.listeningPorts;
    v.ports = (QStringList{page.mainPort()} + page.otherPorts()).join(QStringLiteral(" หรือ "));

    v.username = ftp.username;
    v.passwordShown = showPassword;
    // The number of bullets is fixed, so the hidden form does not reveal the password's length.
    v.password = showPassword ? ftp.password : QString(8, QChar(0x2022));
    v.passwordCopy = ftp.password;
    // The prefix is expected to end in its dot: "192.168.1." becomes "192.168.1.x".
    if (ftp.subnetPrefix)
        v.subnetLine = QStringLiteral("เครื่องนี้อยู่วง ") + *ftp.subnetPrefix + QStringLiteral("x — IP ของกล้องต้องขึ้นต้น ")
            + *ftp.subnetPrefix + QStringLiteral(" ด้วย ถึงจะหากันเจอ");
    return v;
}
