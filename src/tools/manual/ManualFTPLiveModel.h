#pragma once

#include "tools/manual/ManualFTPLive.h"

#include <QObject>
#include <QPointer>

class FTPServer;
class UIState;

// Keeps the live FTP card's values in step with the FTP server (switch,
// ports, addresses, password) and the shared show-password flag; emits
// changed() only when a shown value really changed. Main thread.
class ManualFTPLiveModel : public QObject {
    Q_OBJECT
public:
    ManualFTPLiveModel(FTPServer& ftp, UIState& ui, QObject* parent = nullptr);

    const ManualFTPLive& values() const { return m_values; }

signals:
    void changed();

private:
    void refresh();

    QPointer<FTPServer> m_ftp;
    QPointer<UIState> m_ui;
    ManualFTPLive m_values;
};
