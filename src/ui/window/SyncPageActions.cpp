/*
 * Ties the sending page's callbacks to the engine. bind() fills the record with closures that hold
 * a guarded engine pointer, so the page may still call them after the engine is gone. Plain
 * settings pass straight through, while choosing or forgetting a folder first runs a modal dialog
 * and reaches the engine only after the user accepts.
 */
#include "ui/window/SyncPageActions.h"

#include "core/SyncEngine.h"
#include "ui/window/FolderActions.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// Blocks until the alert is dismissed, since exec() runs its own event loop.
void clashAlert(QWidget* parent, const QString& folder, const QString& existing)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VORBEL VI VADI"), FolderActions::clashMessage(),
                    QMessageBox::Ok, parent);
    box.setInformativeText(FolderActions::clashDetail(folder, existing, QDir::homePath()));
    box.exec();
}

} // namespace

SyncPageActions SyncPageActions::bind(SyncEngine& engine, std::function<void(const QString&)> openPath,
                                      std::function<QWidget*()> window, std::function<bool()> pluginCarried)
{
    // QPointer turns null when the engine is destroyed, where a captured reference would dangle.
    // The closures copy it along with the functions they use, so the parameters need not outlive
    // this call.
    QPointer<SyncEngine> e(&engine);
    SyncPageActions a;
    a.syncNow = [e] {
        if (e)
            e->syncNow();
    };
    a.setRunning = [e](bool on) {
        if (e)
            on ? e->start() : e->stop();
    };
    a.setInterval = [e](int v) {
        if (e)
            e->setInterval(v);
    };
    a.setMinAge = [e](int v) {
        if (e)
            e->setMinAge(v);
    };
    a.setTransfers = [e](int v) {
        if (e)
            e->setTransfers(v);
    };
    a.setNotify = [e](bool on) {
        if (e)
            e->setNotify(on);
    };
    a.refreshLog = [e] {
        if (e)
            e->refreshFromLog();
    };
    a.openUploadLog = [e, openPath] {
        if (e)
            openPath(e->dataDir() + QStringLiteral("/sync.log"));
    };
    a.openFolder = openPath;
    a.removeFolder = [e](const QString& path) {
        if (e)
            FolderActions::remove(*e, path);
    };
    a.pickFolder = [e, window, pluginCarried] {
        // Asked for at each click, not in bind(), so the dialog opens over the window of that
        // moment.
        QWidget* parent = window();
        QFileDialog dialog(parent, FolderActions::pickTitle(pluginCarried()));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // Photo folders live under Pictures, whatever folder the program was started from.
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        // The engine can be destroyed while the dialog's event loop runs, so `e` is tested after
        // exec().
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || !e)
            return;
        FolderActions::add(*e, dialog.selectedFiles().first(),
                           [parent](const QString& f, const QString& x) { clashAlert(parent, f, x); });
    };
    a.forgetRetired = [e, window](const QString& path) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("VORBEL VI VADI"), FolderActions::forgetMessage(),
                        QMessageBox::NoButton, window());
        box.setInformativeText(FolderActions::forgetDetail(path, QDir::homePath()));
        auto* forget = box.addButton(QStringLiteral("เลิกดู"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("ยกเลิก"), QMessageBox::RejectRole);
        box.setDefaultButton(forget);
        box.exec();
        // Escape or closing the box counts as the reject button, so only the accept button gets
        // through. The engine is tested here because exec() has run an event loop since the click.
        if (box.clickedButton() == static_cast<QAbstractButton*>(forget) && e)
            e->forgetRetired({path});
    };
    return a;
}
