/*
 * Turns snapshots into a page: show() stores a snapshot, and redraw() works out the layout for the
 * current viewport width and passes the parts of the snapshot to widgets that were made once. New
 * snapshots, width changes, text scale and page state changes all end in redraw(), which m_any
 * holds back until a first snapshot exists. Sheets work through flags in the page state: a flag
 * opens its dialog in showSheets(), and the dialog's finished signal clears the flag. User input
 * leaves through m_actions, the page state or m_newPassword.
 */
#include "ui/ftppage/FTPPage.h"

#include "cameras/FTPPageState.h"
#include "ui/ftppage/FTPBelow.h"
#include "ui/ftppage/FTPHeader.h"
#include "ui/ftppage/FTPHistoryPanel.h"
#include "ui/ftppage/FTPLiveStage.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPStageCard.h"
#include "ui/ftppage/FTPStrip.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TrashStrip.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/WarnButton.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

using Kind = FTPPageTexts::Notice::Kind;

// At scale 1, a width of 1400 gets 40 padding and 1320 of content, a width of 1099 gets 24 and
// 1051, and a width of 1040 gets 24 and 992, which counts as narrow. Content never goes below 320,
// a floor that does not grow with the scale, so on a very small width the content plus its padding
// is wider than the page.
FTPPage::Layout FTPPage::layout(double width, double s)
{
    Layout l;
    l.pad = (width >= 1100 * s ? 40 : 24) * s;
    l.cw = std::max(std::min(width - 2 * l.pad, 1320 * s), 320.0);
    l.narrow = l.cw < 1000 * s;
    return l;
}

FTPPage::FTPPage(FTPPageActions actions, FTPPageState& state, const QString& home, std::function<void()> newPassword,
                 QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_state(state)
    , m_newPassword(std::move(newPassword))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(0);
    // The column scrolls rather than squeezing its rows.
    m_column->setSizeConstraint(QLayout::SetMinimumSize);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    // The page lays out for the width of the viewport, which changes with the
    // window and with the scroll bar coming or going, and the content follows.
    m_scroll->viewport()->installEventFilter(this);
    content->installEventFilter(this);

    m_header = new FTPHeader;
    m_header->onManual = [this] { m_actions.manual(QStringLiteral("ftpcam"), std::nullopt); };
    m_header->onSwitch = [this](bool on) { m_actions.setEnabled(on); };
    m_column->addWidget(m_header);
    auto* headerGap = new QWidget;
    m_column->addWidget(headerGap);

    auto* inner = new QVBoxLayout;
    // Folders of deleted jobs come first: the first two of the list.
    for (int i = 0; i < 2; ++i) {
        m_trash.append(new TrashStrip(m_actions));
        m_trash.last()->hide();
        inner->addWidget(m_trash.last());
    }
    const auto fix = [this](const QString& faq) {
        auto* button = new OvButton(QStringLiteral("questionmark.circle"), QStringLiteral("ดูวิธีแก้"), false, true);
        connect(button, &QAbstractButton::clicked, this, [this, faq] { m_actions.manual(QStringLiteral("ftpfix"), faq); });
        return button;
    };
    auto* start = new WarnButton(QStringLiteral("play.fill"), QStringLiteral("เปิดส่ง"));
    connect(start, &QAbstractButton::clicked, this, [this] { m_actions.startSending(); });
    auto* close = new CloseButton;
    connect(close, &QAbstractButton::clicked, this, [this] { m_actions.clearError(); });
    // The position in this list is the notice kind: redraw() gives strip k the notice whose kind
    // has the integer value k. A new or moved kind needs the same change here.
    m_strips = {new FTPStrip(QStringLiteral("pause.fill"), start),
                new FTPStrip(QStringLiteral("person.crop.circle.badge.xmark"), fix(QStringLiteral("ftpnotfound"))),
                new FTPStrip(QStringLiteral("exclamationmark.triangle.fill"), fix(QStringLiteral("ftpport"))),
                new FTPStrip(QStringLiteral("exclamationmark.triangle.fill"), fix(QStringLiteral("ftpport"))),
                new FTPStrip(QStringLiteral("exclamationmark.triangle.fill"), close),
                new FTPStrip(QStringLiteral("exclamationmark.triangle.fill"), nullptr)};
    for (FTPStrip* strip : std::as_const(m_strips)) {
        strip->hide();
        inner->addWidget(strip);
    }
    m_stage = new FTPStageCard(m_actions);
    // The fold is not changed in the stage itself. It goes to the page state, and the redraw that
    // follows hands the new value back to the stage.
    m_stage->liveStage()->onFoldCameras = [this] { m_state.setAllCameras(!m_state.allCameras()); };
    inner->addWidget(m_stage);
    m_below = new FTPBelow(m_actions, m_state, home);
    inner->addWidget(m_below);
    m_column->addLayout(inner);
    m_column->addStretch(1);
    UIScale::shared().watch(this, [this, inner, headerGap](double s) {
        headerGap->setFixedHeight(int(22 * s));
        inner->setSpacing(int(16 * s));
        if (m_any)
            redraw();
    });

    m_history = new FTPHistoryPanel(this);
    m_history->onOpenLog = [this] { m_actions.openLog(); };
    // Runs however the dialog was closed. With the flag left set, the next state change would open
    // the history again.
    connect(m_history, &QDialog::finished, this, [this] { m_state.setHistory(false); });

    m_question = new QMessageBox(QMessageBox::Warning, QStringLiteral("สุ่มรหัสใหม่?"),
                                 QStringLiteral("กล้องที่ตั้งไว้จะต่อไม่ติด จนกว่าจะกรอกรหัสใหม่ในกล้อง"), QMessageBox::NoButton, this);
    m_question->setWindowModality(Qt::WindowModal);
    m_question->addButton(QStringLiteral("ยกเลิก"), QMessageBox::RejectRole);
    QPushButton* make = m_question->addButton(QStringLiteral("สุ่มรหัสใหม่"), QMessageBox::DestructiveRole);
    // Closing the box by any way other than the destructive button counts as a no. The flag is
    // cleared before m_newPassword runs, because the box is already hidden and a state change
    // during that call would otherwise make showSheets() ask again.
    connect(m_question, &QMessageBox::finished, this, [this, make] {
        const bool confirmed = m_question->clickedButton() == make;
        m_state.setConfirmRegen(false);
        if (confirmed && m_newPassword)
            m_newPassword();
    });

    connect(&m_state, &FTPPageState::changed, this, [this] {
        if (m_any)
            redraw();
        // Runs even before the first snapshot, unlike the redraw; the history then opens with the
        // empty default snapshot.
        showSheets();
    });
}

void FTPPage::show(const FTPPageSnapshot& snapshot)
{
    // The 5-second redraw with nothing new costs a comparison only (images
    // compare by their shared data first).
    if (m_any && snapshot == m_shown && m_scroll->viewport()->width() == m_drawnWidth)
        return;
    // Has to be compared before m_shown is overwritten. The first snapshot does not count as a
    // move, as there is nothing to compare it with.
    const bool stepsMoved = m_any && snapshot.stepsDone() != m_shown.stepsDone();
    m_shown = snapshot;
    if (stepsMoved)
        m_actions.persistDelivered();
    m_any = true;
    redraw();
}

namespace {

// isVisibleTo() asks whether a strip would show if the page did, so the result is right even while
// the page itself is hidden or on another tab.
template <class Strip>
QList<Strip*> shownOf(const QList<Strip*>& strips, const QWidget* page)
{
    QList<Strip*> list;
    for (Strip* strip : strips) {
        if (strip->isVisibleTo(page))
            list.append(strip);
    }
    return list;
}

} // namespace

QList<TrashStrip*> FTPPage::trashStrips() const
{
    return shownOf(m_trash, this);
}

QList<FTPStrip*> FTPPage::notices() const
{
    return shownOf(m_strips, this);
}

void FTPPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_actions.persistDelivered();
}

// Watches without consuming: events go on to their target. Resizes that change only the height are
// ignored, since the layout depends on width alone. The layout request is posted, not sent, so the
// content handles its own event first and has its new least width when the scroll area looks at
// it.
bool FTPPage::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* content = m_scroll->widget();
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_any
        && m_scroll->viewport()->width() != m_drawnWidth)
        redraw();
    // A column drawn for a wider viewport holds the content that wide until
    // it is drawn anew; once its layout knows its new least width, the scroll
    // area fits the content to the viewport again.
    if (watched == content && event->type() == QEvent::LayoutRequest && content->width() != m_scroll->viewport()->width())
        QCoreApplication::postEvent(m_scroll, new QEvent(QEvent::LayoutRequest));
    return QWidget::eventFilter(watched, event);
}

void FTPPage::redraw()
{
    const FTPPageSnapshot& s = m_shown;
    const double sc = UIScale::shared().factor();
    m_drawnWidth = m_scroll->viewport()->width();
    // A viewport without a width yet falls back to the page's own width, so the first layout does
    // not start from 0.
    const int width = m_drawnWidth > 0 ? m_drawnWidth : this->width();
    const Layout l = layout(width, sc);
    // Centres the content once it has reached its greatest width: at scale 1 a width of 1600
    // leaves (1600 - 1320) / 2 = 140 on each side, while a width of 1200 keeps the padding of 40.
    const int side = std::max(int(l.pad), int((width - l.cw) / 2));
    m_column->setContentsMargins(side, int((l.narrow ? 24 : 30) * sc), side, int(48 * sc));

    m_header->show(s.enabled, l.narrow);
    // There are only as many strips as the constructor made, so deleted folders beyond those are
    // not drawn; strips without a folder are hidden.
    for (qsizetype i = 0; i < m_trash.size(); ++i) {
        m_trash[i]->setVisible(i < s.trashed.size());
        if (i < s.trashed.size())
            m_trash[i]->show(s.trashed[i], s.now, TrashRenameHelp::sourceOf(s.route == FTPRoute::direct, s.pluginCarried));
    }
    const QList<FTPPageTexts::Notice> notices = FTPPageTexts::notices(s);
    for (qsizetype k = 0; k < m_strips.size(); ++k) {
        const auto it = std::find_if(notices.begin(), notices.end(),
                                     [k](const FTPPageTexts::Notice& n) { return int(n.kind) == k; });
        m_strips[k]->setVisible(it != notices.end());
        if (it != notices.end())
            m_strips[k]->set(it->title, it->detail);
    }
    m_strips[int(Kind::portBusy)]->setToolTip(s.portMessage);
    // This setter only stores the flag, so it comes before the m_stage->show() below.
    m_stage->liveStage()->setAllCameras(m_state.allCameras());
    // A new stage comes in with a soft 0.25 s change of the card.
    if (m_drawnStage && *m_drawnStage != s.stage)
        CrossFade::over(m_stage, 250);
    // Empty until the first redraw, so the first stage appears without a fade. The fade is started
    // above, before m_stage->show() puts in the new contents.
    m_drawnStage = s.stage;
    m_stage->show(s, l.cw, l.narrow);
    m_below->show(s, l.cw);
    if (m_history->isVisible())
        m_history->showEvents(s.events, s.username);
}

// Opens what the state asks for and is not yet on screen; the visibility checks keep repeated
// state changes from opening a sheet twice. It does not close anything: a sheet closes by itself
// and then clears its flag.
void FTPPage::showSheets()
{
    if (m_state.history() && !m_history->isVisible()) {
        m_history->showEvents(m_shown.events, m_shown.username);
        m_history->open();
    }
    if (m_state.confirmRegen() && !m_question->isVisible())
        m_question->open();
}
