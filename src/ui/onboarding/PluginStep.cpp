/*
 * Builds the install step once with all its parts, then lets show() pick the visible ones from the
 * snapshot. Parts that come and go together, such as the plug-in's path with its label and restart
 * hint, sit in a wrapper widget, because a widget can be hidden as a whole and a bare layout
 * cannot. Presses of the install and next buttons leave through the actions; the outcome returns
 * as a later snapshot.
 */
#include "ui/onboarding/PluginStep.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PathCopyRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A symbol before a wrapping text.
QWidget* symbolText(const QString& symbol, TextLabel* text, const std::optional<QColor>& color)
{
    // The box has no parent yet and belongs to the caller until it is put in a layout. The text
    // label passed in becomes the box's child. Icon and text get the same colour, or the same
    // nullopt.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new IconLabel(symbol, 14);
    icon->setColor(color);
    text->setColor(color);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return box;
}

} // namespace

PluginStep::PluginStep(const OnboardingActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_install(new OvButton(QStringLiteral("puzzlepiece.extension"), QStringLiteral("ติดตั้งปลั๊กอิน + สร้างโฟลเดอร์"), true, true))
    , m_result((new TextLabel(13, QFont::Medium))->wrap())
    , m_modulesPart(new QWidget)
    , m_modules(new PathCopyRow)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_install, 0, Qt::AlignLeft);
    column->addWidget(m_result);
    m_notice = symbolText(QStringLiteral("exclamationmark.triangle"),
                          (new TextLabel(13, QFont::Medium,
                                         QStringLiteral("ไม่พบ Lightroom Classic ในเครื่องนี้ — ปลั๊กอินใช้ได้กับ Lightroom Classic "
                                                        "เท่านั้น · ใช้กล้องส่ง FTP โหมดส่งเลยแทนได้")))
                              ->wrap(),
                          Palette::orange());
    column->addWidget(m_notice);
    // The loop variable is a reference to the pointer, so the assignment fills m_folders itself; a
    // plain copy would leave the array uninitialised for show().
    for (PathCopyRow*& folder : m_folders) {
        folder = new PathCopyRow;
        column->addWidget(folder);
    }
    auto* modules = new QVBoxLayout(m_modulesPart);
    modules->setContentsMargins(0, 0, 0, 0);
    modules->addWidget((new TextLabel(12, QFont::Normal, QStringLiteral("ปลั๊กอินอยู่ที่")))->secondary());
    modules->addWidget(m_modules);
    modules->addWidget(symbolText(QStringLiteral("arrow.clockwise"),
                                  (new TextLabel(13, QFont::Normal,
                                                 QStringLiteral("ปิด-เปิด Lightroom Classic 1 ครั้ง แล้วเปิดเมนู File → Plug-in "
                                                                "Extras → Vorbel Auto Export — เปิดหน้าควบคุม")))
                                      ->wrap(),
                                  std::nullopt));
    column->addWidget(m_modulesPart);
    // The wrapper lets show() hide the button together with its line, so that no empty spacing
    // stays at the foot of the column.
    m_nextRow = new QWidget;
    auto* nextRow = new QHBoxLayout(m_nextRow);
    nextRow->setContentsMargins(0, 0, 0, 0);
    nextRow->addStretch(1);
    m_next = new OvButton(QStringLiteral("arrow.right"), QStringLiteral("ถัดไป"), true, true);
    nextRow->addWidget(m_next);
    column->addWidget(m_nextRow);
    UIScale::shared().watch(this, [column, modules](double s) {
        column->setSpacing(qRound(8 * s));
        modules->setSpacing(qRound(8 * s));
        modules->setContentsMargins(0, qRound(4 * s), 0, 0);
    });

    // The actions are captured by reference, so the caller's struct has to stay alive as long as
    // these buttons can be clicked.
    connect(m_install, &QAbstractButton::clicked, this, [&actions] { actions.install(); });
    connect(m_next, &QAbstractButton::clicked, this, [&actions] { actions.next(); });
}

void PluginStep::show(const OnboardingSnapshot& s)
{
    m_install->setVisible(s.installButton);
    m_install->setEnabled(!s.installing);
    m_install->setLabel(s.installLabel);
    m_install->setSymbol(s.installSymbol);
    m_result->setVisible(s.resultLine.has_value());
    if (s.resultLine) {
        m_result->setTextIfChanged(s.resultLine->text);
        // The colour is set even when the text has not changed, since the tint can differ for the
        // same words and the label would otherwise keep the previous one.
        m_result->setColor(Palette::of(this).tint(s.resultLine->tint));
    }
    m_notice->setVisible(s.lightroomNotice);
    // The bound matches the three rows built in the constructor. With two folders, rows 0 and 1
    // are filled and row 2 is hidden; the size test also guards the indexing. Folders beyond the
    // third get no row.
    for (int i = 0; i < 3; ++i) {
        m_folders[i]->setVisible(i < s.folders.size());
        if (i < s.folders.size())
            m_folders[i]->set(s.folders[i].path, s.folders[i].shown);
    }
    m_modulesPart->setVisible(s.modules.has_value());
    if (s.modules)
        m_modules->set(s.modules->path, s.modules->shown);
    m_nextRow->setVisible(s.nextButton);
}
