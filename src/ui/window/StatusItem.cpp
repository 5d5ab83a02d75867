#include "ui/window/StatusItem.h"

#include "platform/StatusIcon.h"
#include "platform/TrayWatch.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UISwitch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The width of the header and the switch row, in points × the text-size factor.
constexpr double kRowWidth = 300;

// A header row: symbol, label, then the value in semibold, cut in the middle.
QHBoxLayout* figureRow(const QString& symbol, const QString& label, TextLabel* value)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* icon = new IconLabel(symbol, 14);
    icon->setSecondary(true);
    icon->setBoxWidth(16);
    row->addWidget(icon);
    row->addWidget(new TextLabel(13, QFont::Normal, label));
    row->addSpacing(8);
    row->addWidget(value, 1);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace

StatusItem::StatusItem(std::function<State()> read, std::function<void(const QString&)> run,
                       std::function<void(bool)> setRunning, TrayWatch& trays, QObject* parent)
    : QObject(parent)
    , m_read(std::move(read))
    , m_run(std::move(run))
    , m_setRunning(std::move(setRunning))
    , m_trays(trays)
    , m_menu(new QMenu)
{
    // The header and the switch row are 300 points wide; their texts are kit
    // texts and follow the text-size factor like every other text, and so do
    // their sizes and spaces. The header is as tall as its texts take.
    m_headerBox = new QWidget;
    auto* column = new QVBoxLayout(m_headerBox);
    auto* status = new QHBoxLayout;
    m_headerIcon = new IconTile(QStringLiteral("checkmark"), Palette::green(), 26);
    status->addWidget(m_headerIcon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    m_headerTitle = (new TextLabel(13, QFont::DemiBold))->wrap();
    m_headerDetail = (new TextLabel(11, QFont::Normal))->secondary()->wrap();
    texts->addWidget(m_headerTitle);
    texts->addWidget(m_headerDetail);
    status->addLayout(texts, 1);
    column->addLayout(status);
    m_headerEvent = (new TextLabel(13, QFont::DemiBold))->elide(Qt::ElideMiddle);
    m_headerSent = new TextLabel(13, QFont::DemiBold);
    column->addLayout(figureRow(QStringLiteral("calendar"), QStringLiteral("งานที่กำลังถ่าย"), m_headerEvent));
    column->addLayout(figureRow(QStringLiteral("arrow.up.circle"), QStringLiteral("ส่งวันนี้"), m_headerSent));
    m_header = new QWidgetAction(this);
    m_header->setDefaultWidget(m_headerBox);

    m_switchBox = new QWidget;
    auto* sr = new QHBoxLayout(m_switchBox);
    sr->setSpacing(8);
    auto* bolt = new IconLabel(QStringLiteral("bolt.horizontal.circle"), 14);
    bolt->setSecondary(true);
    sr->addWidget(bolt);
    sr->addWidget(new TextLabel(13, QFont::Normal, QStringLiteral("ส่งอัตโนมัติ")), 1);
    m_switch = new UISwitch;
    m_switch->setAccessibleName(QStringLiteral("ส่งอัตโนมัติ"));
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) { m_setRunning(on); });
    sr->addWidget(m_switch);
    m_switchRow = new QWidgetAction(this);
    m_switchRow->setDefaultWidget(m_switchBox);
    Boxes::scaled(m_headerBox, [column, status, texts, sr](double s) {
        column->setContentsMargins(Boxes::px(14, s), Boxes::px(8, s), Boxes::px(14, s), Boxes::px(2, s));
        column->setSpacing(Boxes::px(10, s));
        status->setSpacing(Boxes::px(10, s));
        texts->setSpacing(Boxes::px(2, s));
        sr->setContentsMargins(Boxes::px(14, s), 0, Boxes::px(14, s), 0);
    });

    connect(m_menu, &QMenu::aboutToShow, this, &StatusItem::rebuildMenu);

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(300);
    connect(&m_debounce, &QTimer::timeout, this, &StatusItem::refreshIcon);

    refreshIcon();
    // A tray that comes later (a panel or an extension started after us)
    // gets the icon then. Once made, the icon stays: the toolkit docks it
    // again when its tray is started anew.
    if (m_trays.available())
        makeTray();
    connect(&m_trays, &TrayWatch::availableChanged, this, [this](bool available) {
        if (available && !m_tray)
            makeTray();
    });
    // The symbol is drawn in the text colour: a switch between the light
    // and the dark look draws it again.
    qApp->installEventFilter(this);
}

StatusItem::~StatusItem()
{
    delete m_menu;
}

void StatusItem::makeTray()
{
    m_tray = new QSystemTrayIcon(this);
    m_tray->setContextMenu(m_menu);
    // A click or a double click on the icon opens the window, as Linux
    // trays do; the menu comes on a right click.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            m_run(QStringLiteral("window"));
    });
    m_tray->setToolTip(m_toolTip);
    if (m_level)
        m_tray->setIcon(icon(*m_level));
    m_tray->show();
}

bool StatusItem::inTray() const
{
    return m_tray && m_trays.available();
}

bool StatusItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && m_tray && m_level)
        m_tray->setIcon(icon(*m_level));
    return false;
}

void StatusItem::changed()
{
    m_debounce.start();
}

QIcon StatusItem::icon(LightLevel level)
{
    return QIcon(QPixmap::fromImage(StatusIcon::image(QIcon(QStringLiteral(":/icons/tray-camera.svg")), level)));
}

void StatusItem::refreshIcon()
{
    const State state = m_read();
    m_toolTip = QStringLiteral("VORBEL VI VADI — ") + state.title;
    if (m_tray)
        m_tray->setToolTip(m_toolTip);
    if (m_level != state.level) {
        m_level = state.level;
        if (m_tray)
            m_tray->setIcon(icon(state.level));
    }
}

// A menu gives a row the height its widget prefers, which for wrapped texts
// is that of a wider line: the header is given the height its texts take at
// its own width, and the switch row room for its text.
void StatusItem::fitRows()
{
    const double s = UIScale::shared().factor();
    const int width = Boxes::px(kRowWidth, s);
    m_headerBox->layout()->invalidate();
    m_headerBox->setFixedSize(width, m_headerBox->heightForWidth(width));
    m_switchBox->layout()->invalidate();
    m_switchBox->setFixedSize(width, std::max(Boxes::px(30, s), m_switchBox->sizeHint().height()));
}

void StatusItem::rebuildMenu()
{
    const State state = m_read();
    // The header and switch row are reused; the commands are made anew.
    for (QAction* action : m_menu->actions()) {
        m_menu->removeAction(action);
        if (action != m_header && action != m_switchRow)
            action->deleteLater();
    }
    m_headerIcon->set(state.symbol, Palette::level(state.level));
    m_headerTitle->setTextIfChanged(state.title);
    m_headerDetail->setTextIfChanged(state.detail);
    m_headerDetail->setVisible(!state.detail.isEmpty());
    m_headerEvent->setTextIfChanged(state.eventTitle);
    m_headerSent->setTextIfChanged(QString::number(state.sentToday) + QStringLiteral(" รูป"));
    m_switch->setOn(state.running);
    fitRows();
    m_menu->addAction(m_header);
    m_menu->addAction(m_switchRow);
    m_menu->addSeparator();
    const QColor ink = m_menu->palette().color(QPalette::WindowText);
    for (const MenuModel::Item& item : MenuModel::items(state.hasCurrent, state.alarm, state.silencedUntil,
                                                         state.slideshowOpen, state.page)) {
        if (item.id == QLatin1String("-")) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(Icons::icon(item.symbol, ink), item.title);
        action->setData(item.id);
        action->setEnabled(item.enabled);
        if (item.id == QLatin1String("quit"))
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        const QString id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { m_run(id); });
    }
}
