/*
 * Keeps one shared record of the last copied text and clears it by a timer, telling listeners
 * through changed() on each change.
 */
#include "ui/ftppage/CopyFlash.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

CopyFlash& CopyFlash::shared()
{
    // Made on first use with qApp as parent, so the application object must exist by then.
    static CopyFlash* flash = new CopyFlash(qApp);
    return *flash;
}

void CopyFlash::copy(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
    flash(text);
}

void CopyFlash::flash(const QString& text)
{
    if (m_last != text) {
        m_last = text;
        emit changed();
    }
    QTimer::singleShot(holdMs, this, [this, text] {
        if (m_last == text) {
            m_last.reset();
            emit changed();
        }
    });
}
