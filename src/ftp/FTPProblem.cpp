/*
 * Holds one problem text, where a newer one replaces the older, and remembers the file or failed
 * data connection behind it so that stored() can withdraw it.
 */
#include "ftp/FTPProblem.h"

#include "ftp/FTPInboxPlan.h"

const QString FTPProblem::activeFailedText = QStringLiteral("เปิดช่องข้อมูลไปหากล้องไม่ได้ — ตั้ง PASV mode ON ในกล้อง");

void FTPProblem::set(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit changed();
}

void FTPProblem::setForFile(const QString& text, const QString& safeName)
{
    set(text);
    // set() leaves m_file alone, so a later general problem does not forget which file is awaited.
    m_file = safeName;
}

void FTPProblem::truncated(const QString& name)
{
    const QString safe = FTPInboxPlan::safeName(name);
    setForFile(QStringLiteral("ไฟล์ ") + safe
                   + QStringLiteral(" มาไม่ครบ (Wi-Fi สะดุด?) — ถ้ากล้องไม่ส่งซ้ำใน 1 นาที ให้ปิด-เปิดกล้อง (หรือเปิด Keep connection)"),
               safe);
}

void FTPProblem::diskError(const QString& name)
{
    const QString safe = FTPInboxPlan::safeName(name);
    setForFile(QStringLiteral("เขียนไฟล์ ") + safe + QStringLiteral(" ลงดิสก์ไม่ได้ (ดิสก์เต็ม?) — เคลียร์พื้นที่แล้วให้กล้องส่งใหม่"),
               safe);
}

void FTPProblem::activeFailed()
{
    set(activeFailedText);
    m_activeFailed = true;
}

void FTPProblem::clearIf(const QString& text)
{
    if (m_text == text)
        set(QString());
}

void FTPProblem::stored(const QString& safeName, bool local)
{
    if (!m_file.isEmpty() && m_file == safeName) {
        // Another problem may have replaced the file's text. If activeFailed() followed
        // truncated(), the arriving file ends the wait but leaves the newer text standing.
        if (m_text.contains(safeName))
            set(QString());
        m_file.clear();
    }
    // Only a camera's upload shows that its data connections work again.
    if (m_activeFailed && !local) {
        // clearIf() spares any text set since the connection failed.
        clearIf(activeFailedText);
        m_activeFailed = false;
    }
}

void FTPProblem::clear()
{
    set(QString());
    m_file.clear();
    m_activeFailed = false;
}
