/*
 * Lays today's cameras out as a table whose row views are a pool: show() adds views when it needs
 * more, refills the first ones and hides the rest. The folded state belongs to the caller, which
 * passes it to show() and is told of footer clicks through onFold. One nickname editor serves all
 * rows; edit() notes the camera's id, and saving looks that id up again, because a view may hold
 * another camera by then.
 */
#include "ui/ftppage/FTPCameraList.h"

#include "ui/kit/CamTile.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPNicknameEditor.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/PopPanel.h"
#include "ui/kit/Dot.h"
#include "ui/kit/HLine.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// One camera: rule above, letter, name with pencil and model, address and
// state, then the three figures.
class FTPCameraList::RowView : public QWidget {
public:
    explicit RowView(FTPCameraList* list)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new HLine);
        auto* row = new QHBoxLayout;
        m_tile = new CamTile({}, 0, 32);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* first = new QHBoxLayout;
        first->setSpacing(6);
        m_name = new TextLabel(15, QFont::DemiBold);
        m_pencil = LinkButton::icon(QStringLiteral("pencil"), 14);
        // The index is looked up at click time, as the row is not yet in m_rows while this
        // constructor runs.
        QObject::connect(m_pencil, &QAbstractButton::clicked, list, [this, list] { list->edit(list->m_rows.indexOf(this)); });
        m_model = (new TextLabel(13, QFont::Normal))->secondary()->elide(Qt::ElideRight);
        first->addWidget(m_name);
        first->addWidget(m_pencil);
        first->addWidget(m_model, 1);
        auto* second = new QHBoxLayout;
        second->setSpacing(6);
        m_ip = (new TextLabel(13, QFont::Normal))->design(KitFont::Design::mono)->secondary();
        m_dot = new Dot;
        m_status = new TextLabel(13, QFont::DemiBold);
        second->addWidget(m_ip);
        second->addWidget((new TextLabel(13, QFont::Normal, QStringLiteral("·")))->secondary());
        second->addWidget(m_dot);
        second->addWidget(m_status);
        second->addStretch(1);
        texts->addLayout(first);
        texts->addLayout(second);
        row->addWidget(m_tile);
        row->addLayout(texts, 1);
        // A reference to the pointer, so that each new label lands in m_cells; a plain copy would
        // leave the array unset.
        for (TextLabel*& cell : m_cells) {
            cell = new TextLabel(18, QFont::DemiBold);
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(cell);
        }
        column->addLayout(row);
        // The effect fades the whole row at once, so set() need not dim each label.
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
        UIScale::shared().watch(this, [row](double s) {
            row->setSpacing(int(12 * s));
            row->setContentsMargins(0, int(9 * s), 0, int(9 * s));
        });
    }

    // Must set every property both ways, on and off, because the view is reused: one that showed a
    // camera with drops, no model or a faded state may next show one without.
    void set(const FTPCameraRow& r, int colW)
    {
        m_row = r;
        m_tile->set(r.letter, r.colorIndex);
        m_name->setTextIfChanged(r.name);
        m_pencil->setToolTip(QStringLiteral("ตั้งชื่อกล้อง ") + r.letter);
        m_model->setTextIfChanged(r.model.value_or(QString()));
        m_model->setVisible(r.model.has_value());
        m_ip->setTextIfChanged(r.ip);
        const QColor status = r.sending ? Palette::green() : Palette::orange();
        m_dot->setColor(status);
        m_status->setTextIfChanged(r.statusText());
        m_status->setColor(status);
        const QString figures[3] = {QString::number(r.receivedToday), FTPPageTexts::secondsText(r.avgSeconds),
                                    QString::number(r.drops)};
        for (int i = 0; i < 3; ++i) {
            m_cells[i]->setTextIfChanged(figures[i]);
            m_cells[i]->setFixedWidth(colW);
        }
        m_cells[2]->setColor(r.drops > 0 ? std::optional(Palette::orange()) : std::nullopt);
        m_fade->setOpacity(r.sending ? 1.0 : 0.55);
        setToolTip(FTPPageTexts::cameraTip(r));
    }

    const FTPCameraRow& row() const { return m_row; }
    QString figure(int i) const { return m_cells[i]->text(); }
    QString name() const { return m_name->text(); }
    QAbstractButton* pencil() const { return m_pencil; }

private:
    // A copy of the data last shown, so the editor and the rename can use it after the caller's
    // list is gone.
    FTPCameraRow m_row;
    CamTile* m_tile;
    TextLabel* m_name;
    LinkButton* m_pencil;
    TextLabel* m_model;
    TextLabel* m_ip;
    Dot* m_dot;
    TextLabel* m_status;
    TextLabel* m_cells[3];
    QGraphicsOpacityEffect* m_fade;
};

FTPCameraList::FTPCameraList(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    m_header = (new TextLabel(13, QFont::DemiBold))->secondary();
    header->addWidget(m_header);
    header->addStretch(1);
    for (const QString& title : {QStringLiteral("รูปวันนี้"), QStringLiteral("วิ/รูป"), QStringLiteral("หลุด")}) {
        auto* label = (new TextLabel(13, QFont::Medium, title))->secondary();
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_columnTitles.append(label);
        header->addWidget(label);
    }
    column->addLayout(header);
    m_rowsBox = new QVBoxLayout;
    m_rowsBox->setSpacing(0);
    column->addLayout(m_rowsBox);
    m_footerLine = new HLine;
    column->addWidget(m_footerLine);
    m_footer = new FTPLink(QString(), QString(), true, 14);
    // Calls the member at click time, so onFold may be assigned after construction. It must not be
    // set to an empty function, as calling one throws.
    connect(m_footer, &QAbstractButton::clicked, this, [this] { onFold(); });
    column->addWidget(m_footer, 0, Qt::AlignLeft);
    UIScale::shared().watch(this, [header](double s) {
        header->setSpacing(int(12 * s));
        header->setContentsMargins(0, 0, 0, int(6 * s));
    });

    m_editor = new FTPNicknameEditor;
    m_editorPop = new PopPanel(this, m_editor);
    m_editor->onCancel = [this] { m_editorPop->hide(); };
    m_editor->onSave = [this](const QString& name) {
        for (RowView* r : std::as_const(m_rows)) {
            // Matches by id, not by position: a refresh while the editor is open can move the
            // camera to another row. If no row holds the id, nothing is renamed and the editor
            // just closes.
            if (r->row().id == m_editing) {
                m_actions.renameCamera(r->row(), name);
                break;
            }
        }
        m_editorPop->hide();
    };
}

void FTPCameraList::show(const QList<FTPCameraRow>& cameras, bool all, bool narrow)
{
    const double s = UIScale::shared().factor();
    // Titles and figures share this width, which lines them up. At scale 1.25 it is 85, or 77 when
    // narrow (from 77.5).
    const int colW = int((narrow ? 62 : 68) * s);
    for (TextLabel* t : std::as_const(m_columnTitles))
        t->setFixedWidth(colW);
    m_header->setTextIfChanged(QStringLiteral("กล้องวันนี้ · ") + QString::number(cameras.size()) + QStringLiteral(" ตัว"));
    // With seven cameras, folded shows 4 and hides 3, so the footer reads +3; unfolded shows 7 and
    // the footer offers to fold. With four or fewer both states look the same and the footer is
    // hidden.
    const qsizetype shown = all || cameras.size() <= 4 ? cameras.size() : maxRows;
    // The pool grows but does not shrink; surplus views are hidden below and keep their last data.
    while (m_rows.size() < shown) {
        m_rows.append(new RowView(this));
        m_rowsBox->addWidget(m_rows.last());
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setVisible(i < shown);
        // The bound matters: the pool can be longer than the camera list, and cameras[i] would
        // then run past its end.
        if (i < shown)
            m_rows[i]->set(cameras[i], colW);
    }
    const qsizetype hidden = cameras.size() - shown;
    // Once unfolded nothing is hidden, so the second test keeps the footer there as the way back.
    const bool footer = hidden >= 1 || (all && cameras.size() >= 5);
    m_footerLine->setVisible(footer);
    m_footer->setVisible(footer);
    if (hidden >= 1) {
        m_footer->setLabel(QStringLiteral("+") + QString::number(hidden) + QStringLiteral(" ตัว · ดูทั้งหมด"));
        m_footer->setChevron(QStringLiteral("chevron.down"));
        m_footer->setToolTip(FTPPageTexts::hiddenCamerasTip(cameras.mid(shown)));
    } else {
        m_footer->setLabel(QStringLiteral("ย่อเหลือ ") + QString::number(maxRows) + QStringLiteral(" ตัว"));
        m_footer->setChevron(QStringLiteral("chevron.up"));
        m_footer->setToolTip(QString());
    }
    // Hands the open editor its camera's new data, again found by id. If the camera has left the
    // list, the editor keeps what it had.
    if (m_editorPop->isVisible()) {
        for (const FTPCameraRow& r : cameras) {
            if (r.id == m_editing)
                m_editor->show(r, false);
        }
    }
}

int FTPCameraList::shownRows() const
{
    int n = 0;
    // isVisibleTo() ignores whether the window itself is on screen, so the count also holds before
    // the page is shown.
    for (RowView* r : m_rows)
        n += r->isVisibleTo(this) ? 1 : 0;
    return n;
}

QString FTPCameraList::headerText() const
{
    return m_header->text();
}

void FTPCameraList::edit(int i)
{
    // value() gives null for an index out of range, including the -1 of a failed indexOf(), and
    // the call then does nothing.
    RowView* view = m_rows.value(i);
    if (!view)
        return;
    // Stored before the popover opens, since both onSave and the refresh in show() rely on it.
    m_editing = view->row().id;
    m_editor->show(view->row(), true);
    m_editorPop->toggleAt(view->pencil());
    m_editor->field()->setFocus();
}

QString FTPCameraList::rowName(int i) const
{
    // Unlike edit(), the row accessors use at(), so i must be a valid index into the pool.
    return m_rows.at(i)->name();
}

QString FTPCameraList::rowFigure(int i, int column) const
{
    return m_rows.at(i)->figure(column);
}

QAbstractButton* FTPCameraList::rowPencil(int i) const
{
    return m_rows.at(i)->pencil();
}
