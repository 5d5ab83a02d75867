#pragma once

#include "core/UIState.h"
#include "platform/SettingsStore.h"
#include "tools/manual/ManualSearch.h"
#include "ui/manual/ManualPageActions.h"
#include "ui/manual/ManualPageAdapter.h"
#include "ui/manual/ManualView.h"

#include <QApplication>
#include <QTemporaryDir>

// A manual page over a real navigation state, redrawn from a fresh snapshot
// after every change as the application does, with the links, copies and
// FTP values it was handed recorded.
struct ManualRig {
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("settings.json"))};
    UIState ui{[](const QString& title) { return std::optional(Manual::faqFor(title)); }};
    ManualFTPLive ftp;
    bool pluginCarried = true;
    QList<QUrl> opened;
    QStringList copied;
    ManualView view{ManualPageActions::bind(
        ui, [this](const QUrl& url) { opened << url; }, [this](const QString& text) { copied << text; })};

    ManualRig()
    {
        QObject::connect(&ui, &UIState::changed, &view, [this] { redraw(); });
        view.resize(1280, 800);
        redraw();
        view.QWidget::show();
        QApplication::processEvents();
    }
    void redraw() { view.show(ManualPageAdapter::make(ui, ftp, settings, pluginCarried)); }
};
