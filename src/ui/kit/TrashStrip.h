#pragma once

#include "core/TrashedFolder.h"
#include "ui/kit/TrashRenameHelp.h"
#include "ui/kit/WarnStrip.h"

#include <functional>

class OvButton;
class QAbstractButton;
class PopPanel;
class WarnButton;

// What a deleted folder's strip can do.
struct TrashStripActions {
    std::function<void()> openTrash = [] {};
    // The folder shown inside its parent folder, or opened.
    std::function<void(const QString& path)> revealFolder = [](const QString&) {};
    std::function<void(const QString& path)> openFolder = [](const QString&) {};
};

// Warns about an output folder named after a job deleted on the web: its
// new photos are not sent. Offers the web's trash on the day of the
// deletion, the folder in the file manager, and a popover on carrying on
// under a new job name. The overview and the FTP page both show it.
class TrashStrip : public WarnStrip {
    Q_OBJECT
public:
    explicit TrashStrip(TrashStripActions actions, QWidget* parent = nullptr);
    // Takes the three from a page's own actions record.
    template <class PageActions>
    explicit TrashStrip(const PageActions& page, QWidget* parent = nullptr)
        : TrashStrip(TrashStripActions{page.openTrash, page.revealFolder, page.openFolder}, parent)
    {
    }
    // `source`: where the folder's photos come from, so where a new job name is set.
    void show(const TrashedFolder& item, const QDateTime& now, TrashRenameHelp::Source source, bool staticPreview = false);

    WarnButton* restoreButton() const { return m_restore; }
    QAbstractButton* revealButton() const;
    OvButton* renameButton() const { return m_rename; }
    PopPanel* popover() const { return m_pop; }
    TrashRenameHelp* help() const { return m_help; }

    // "วันนี้ HH:mm" on the day of `now`, else day, Thai month and time.
    static QString when(const QDateTime& date, const QDateTime& now);
    // The name of the folder holding the job folder; "Vorbel_OUT" without one.
    static QString rootName(const std::optional<QString>& path);
    static bool restoreFirst(const TrashedFolder& item, const QDateTime& now);
    static QString titleFor(const TrashedFolder& item);
    static QString detailFor(const TrashedFolder& item, const QDateTime& now);

private:
    TrashStripActions m_actions;
    TrashedFolder m_item;
    bool m_static = false;
    WarnButton* m_restore;
    WarnButton* m_revealWarn;
    OvButton* m_revealPlain;
    OvButton* m_rename;
    PopPanel* m_pop;
    TrashRenameHelp* m_help;
};
