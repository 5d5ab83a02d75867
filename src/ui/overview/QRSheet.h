#pragma once

#include "web/EventMeta.h"

#include <QDialog>

#include <functional>

class OvButton;
class TextLabel;

// The large guest QR code of an event: its title and date, the code of the
// guest link, the link itself, and copy, save-as-PNG and done. The copy
// button says "ก๊อปแล้ว" from the first copy until the sheet closes; an event
// without a usable link offers nothing to copy or save. A failed save says
// so under the buttons.
class QRSheet : public QDialog {
    Q_OBJECT
public:
    QRSheet(const EventMeta& meta, const QString& web, std::function<void(const QString&)> copy,
            QWidget* parent = nullptr);

    const QString& link() const { return m_link; }
    bool copied() const { return m_copied; }
    OvButton* copyButton() const { return m_copy; }
    OvButton* saveButton() const { return m_save; }
    OvButton* doneButton() const { return m_done; }
    TextLabel* message() const { return m_message; }

    // Writes the 1024-pixel PNG of the link to `path` in one step; false
    // (with the reason shown) when it could not be made or written.
    bool write(const QString& path);

private:
    void copyLink();
    void chooseFile();

    const EventMeta m_meta;
    QString m_link;
    std::function<void(const QString&)> m_copyText;
    bool m_copied = false;
    OvButton* m_copy;
    OvButton* m_save;
    OvButton* m_done;
    TextLabel* m_message;
};
