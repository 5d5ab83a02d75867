/*
 * Shows two lists of folder rows, watched and retired, with an add button and a note between them.
 * show() reuses rows, creating them when a list outgrows its pool and hiding the surplus. Clicks
 * pass through the row to the owner's stored actions, and the view itself changes no folder list;
 * the caller must call show() again with the new state.
 */
#include "ui/window/FolderListView.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// One folder row; watched rows have "เปิด" and remove, retired rows "เลิกดู".
class FolderListView::Row : public QWidget {
public:
    // `retired` fixes the row's buttons for its whole life, which is why the view keeps a separate
    // pool for each kind. The owner is kept only for its actions; the Qt parent comes later, from
    // the layout the row is added to.
    Row(bool retired, FolderListView* owner)
        : m_retired(retired)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_icon = new IconLabel(retired ? QStringLiteral("externaldrive.badge.xmark") : QStringLiteral("folder.fill"), 15);
        if (retired)
            m_icon->setColor(Palette::orange());
        m_path = (new TextLabel(UIText::callout))->design(KitFont::Design::mono)->elide(Qt::ElideMiddle);
        m_path->setSecondary(retired);
        row->addWidget(m_icon);
        row->addWidget(m_path, 1);
        if (retired) {
            auto* forget = new LinkButton(QStringLiteral("เลิกดูโฟลเดอร์นี้"), UIText::callout);
            forget->setToolTip(
                QStringLiteral("ไม่ใช้ดิสก์นี้แล้ว → เลิกดูโฟลเดอร์นี้ก่อนปลดชื่องานที่ลบแล้ว (ถามยืนยันก่อน)"));
            // Both the action and the folder are read at click time. A row reused for another
            // folder, or a later setActions(), therefore needs no new connection.
            connect(forget, &QAbstractButton::clicked, this, [this, owner] { owner->m_actions.forget(m_folder); });
            row->addWidget(forget);
        } else {
            auto* open = new LinkButton(QStringLiteral("เปิด"), UIText::callout);
            connect(open, &QAbstractButton::clicked, this, [this, owner] { owner->m_actions.open(m_folder); });
            row->addWidget(open);
            m_remove = LinkButton::icon(QStringLiteral("xmark.circle.fill"), 15);
            m_remove->setToolTip(QStringLiteral("เอาออกจากรายการ"));
            connect(m_remove, &QAbstractButton::clicked, this, [this, owner] { owner->m_actions.remove(m_folder); });
            row->addWidget(m_remove);
        }
    }

    void set(const FolderRow& folder, bool removable)
    {
        m_folder = folder.path;
        // The label shows the display form, elided in the middle when space is short, while the
        // tooltip and the actions carry the full path.
        m_path->setTextIfChanged(folder.shown);
        m_path->setToolTip(folder.path);
        // Retired rows have no remove button, so `m_remove` is null there, and they keep the
        // orange icon from the constructor. Only watched rows react to `exists` and `removable`.
        if (!m_retired) {
            m_icon->setSymbol(folder.exists ? QStringLiteral("folder.fill") : QStringLiteral("folder.badge.questionmark"));
            m_icon->setColor(folder.exists ? Palette::blue() : Palette::red());
            m_remove->setVisible(removable);
        }
    }

private:
    bool m_retired;
    QString m_folder;
    IconLabel* m_icon;
    TextLabel* m_path;
    LinkButton* m_remove = nullptr;
};

FolderListView::FolderListView(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_rowsBox = new QVBoxLayout;
    m_rowsBox->setSpacing(6);
    column->addLayout(m_rowsBox);
    auto* add = new OvButton(QStringLiteral("plus"), QStringLiteral("เพิ่มโฟลเดอร์…"), false, true);
    connect(add, &QAbstractButton::clicked, this, [this] { m_actions.pick(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    m_note = (new TextLabel(UIText::callout))->secondary()->wrap();
    column->addWidget(m_note);
    m_retiredBlock = new QWidget;
    auto* retired = new QVBoxLayout(m_retiredBlock);
    retired->setContentsMargins(0, 0, 0, 0);
    retired->setSpacing(6);
    m_retiredBox = new QVBoxLayout;
    m_retiredBox->setSpacing(6);
    retired->addLayout(m_retiredBox);
    retired->addWidget(
        (new TextLabel(UIText::callout,
                       QStringLiteral("โฟลเดอร์ที่เคยเอาออกจากรายการ แต่ตอนนี้ดูไม่ได้ (ดิสก์ไม่ได้เสียบ) → "
                                      "แอพยังไม่ปลดชื่องานที่ลบแล้วให้ จนกว่าจะเสียบดิสก์ · ไม่ใช้ดิสก์นี้แล้ว → กด เลิกดูโฟลเดอร์นี้")))
            ->secondary()
            ->wrap());
    column->addWidget(m_retiredBlock);
    m_retiredBlock->hide();
    // Fills in the do-nothing actions, so a click before the caller's setActions() has something
    // to call.
    setActions({});
}

void FolderListView::setActions(Actions actions)
{
    // An empty std::function throws when called, so each missing action is replaced by one that
    // does nothing. The click handlers can then call without testing.
    auto orNothing = [](auto f, auto none) { return f ? f : none; };
    m_actions.open = orNothing(actions.open, [](const QString&) {});
    m_actions.remove = orNothing(actions.remove, [](const QString&) {});
    m_actions.pick = orNothing(actions.pick, [] {});
    m_actions.forget = orNothing(actions.forget, [](const QString&) {});
}

void FolderListView::show(const QList<FolderRow>& folders, const QList<FolderRow>& retired, const QString& note)
{
    m_note->setTextIfChanged(note);
    auto fill = [this](QList<Row*>& rows, QVBoxLayout* box, const QList<FolderRow>& items, bool isRetired,
                       bool removable) {
        // The pool only grows. Going from three folders to one keeps three rows and hides the last
        // two; going back to three reuses them.
        while (rows.size() < items.size()) {
            rows.append(new Row(isRetired, this));
            // Adding to the layout gives the row its parent before setVisible() runs below. A
            // widget without a parent would open as a window of its own.
            box->addWidget(rows.last());
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows[i]->setVisible(i < items.size());
            if (i < items.size())
                rows[i]->set(items[i], removable);
        }
    };
    // The last watched folder cannot be removed from here: with one folder the remove button is
    // hidden, with two or more every watched row has it.
    fill(m_rows, m_rowsBox, folders, false, folders.size() >= 2);
    fill(m_retiredRows, m_retiredBox, retired, true, false);
    // The block also holds the explanation below the retired rows, so that text disappears with
    // the last retired folder.
    m_retiredBlock->setVisible(!retired.isEmpty());
}
