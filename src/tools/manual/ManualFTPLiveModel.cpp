/*
 * Rebuilds the whole card whenever the server or the interface state signals a change, then
 * compares it with the stored one, so several signals for one change cause no needless redraw.
 */
#include "tools/manual/ManualFTPLiveModel.h"

#include "cameras/FTPPageInputs.h"
#include "core/ChangeTo.h"
#include "core/UIState.h"
#include "ftp/FTPServer.h"

ManualFTPLiveModel::ManualFTPLiveModel(FTPServer& ftp, UIState& ui, QObject* parent)
    : QObject(parent)
    , m_ftp(&ftp)
    , m_ui(&ui)
{
    for (const auto signal : {&FTPServer::enabledChanged, &FTPServer::listeningPortsChanged, &FTPServer::lanIPsChanged,
                              &FTPServer::passwordChanged})
        connect(&ftp, signal, this, &ManualFTPLiveModel::refresh);
    connect(&ui, &UIState::changed, this, &ManualFTPLiveModel::refresh);
    m_values = ManualFTPLive::make(FTPServerView::of(ftp), ui.ftpShowPassword());
}

void ManualFTPLiveModel::refresh()
{
    // The guarded pointers turn null once their object is destroyed; the last values then stay.
    if (!m_ftp || !m_ui)
        return;
    if (changeTo(m_values, ManualFTPLive::make(FTPServerView::of(*m_ftp), m_ui->ftpShowPassword())))
        emit changed();
}
