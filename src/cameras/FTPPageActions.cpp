/*
 * Binds the page's actions to the server, the send engine, the UI state, the camera book and the
 * page state. Each closure holds a guarded pointer to its model and checks it when called, so the
 * record may outlive the models.
 */
#include "cameras/FTPPageActions.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageState.h"
#include "core/SyncEngine.h"
#include "core/UIState.h"
#include "ftp/FTPServer.h"

#include <QFileInfo>
#include <QPointer>

const FTPPageActions& FTPPageActions::none()
{
    // Built on first use and kept until the program ends, so the reference stays valid for
    // callers.
    static const FTPPageActions record;
    return record;
}

FTPPageActions FTPPageActions::bind(FTPServer& ftp, SyncEngine& engine, UIState& ui, FTPCameraBook& book,
                                    FTPPageState& view, std::function<void(const QString& folder)> openFolder,
                                    std::function<void()> openTrash)
{
    // A QPointer turns null when its object is destroyed. The closures capture copies of these,
    // not the references passed in, which could dangle.
    const QPointer<FTPServer> server(&ftp);
    const QPointer<SyncEngine> sender(&engine);
    const QPointer<UIState> nav(&ui);
    const QPointer<FTPCameraBook> cameras(&book);
    const QPointer<FTPPageState> page(&view);

    FTPPageActions a;
    a.setEnabled = [server](bool on) {
        if (server)
            server->setEnabled(on);
    };
    a.togglePassword = [nav] {
        if (nav)
            nav->setFtpShowPassword(!nav->ftpShowPassword());
    };
    // Only raises the confirmation; no password changes here.
    a.regenerate = [page] {
        if (page)
            page->setConfirmRegen(true);
    };
    a.setRoute = [server](FTPRoute route) {
        if (server)
            server->setRoute(route);
    };
    a.setJob = [server](const QString& job) {
        if (server)
            server->setJob(job.trimmed());
    };
    // Calling an empty std::function throws, so without a handler the do-nothing defaults stay in
    // place.
    if (openFolder) {
        a.revealInbox = [server, openFolder] {
            if (server)
                openFolder(server->inboxDir());
        };
        a.revealFolder = [openFolder](const QString& path) { openFolder(QFileInfo(path).path()); };
        // Moved last, because the two closures above need their own copies first.
        a.openFolder = std::move(openFolder);
    }
    a.manual = [nav](const QString& topic, const std::optional<QString>& faq) {
        if (nav)
            nav->openManual(topic, faq);
    };
    a.startSending = [sender] {
        if (sender)
            sender->start();
    };
    a.clearError = [server] {
        if (server)
            server->clearError();
    };
    a.renameCamera = [cameras](const FTPCameraRow& row, const QString& name) {
        if (cameras)
            cameras->rename(row, name);
    };
    if (openTrash)
        a.openTrash = std::move(openTrash);
    return a;
}
