/*
 * Builds a dialog that lists FTP events and can be refilled at will. The constructor lays out the
 * header, the scroll area and the text for an empty list; showEvents then fills a pool of rows
 * that grows to the longest list seen and hides the surplus instead of deleting it. Each event row
 * has a rule at the same index, so both lists must grow together. The read-back methods take their
 * answers from the widgets themselves.
 */
#include "ui/ftppage/FTPHistoryPanel.h"

#include "ui/ftppage/FTPEventLineRow.h"
#include "ui/kit/HLine.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

FTPHistoryPanel::FTPHistoryPanel(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ประวัติทั้งหมด"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->addWidget(new TextLabel(16, QFont::Bold, QStringLiteral("ประวัติทั้งหมด")));
    m_count = (new TextLabel(13, QFont::Normal))->secondary();
    header->addWidget(m_count);
    header->addStretch(1);
    auto* log = new OvButton(QStringLiteral("doc.text"), QStringLiteral("เปิดไฟล์ log"), false, true);
    // The callback is looked up at each click, so an owner may assign onOpenLog after
    // construction.
    connect(log, &QAbstractButton::clicked, this, [this] { onOpenLog(); });
    auto* close = new QPushButton(QStringLiteral("ปิด"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(log);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new HLine);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setSpacing(0);
    m_empty = (new TextLabel(14, QFont::Normal, QStringLiteral("ยังไม่มีเหตุการณ์ · กล้องต่อเข้ามาเมื่อไร จะขึ้นที่นี่")))
                  ->secondary()
                  ->wrap();
    m_empty->setAlignment(Qt::AlignHCenter);
    m_list->addWidget(m_empty);
    // This stretch has to stay the last item, because showEvents finds its insertion point by
    // counting back from the end.
    m_list->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    UIScale::shared().watch(this, [this, header, scroll](double s) {
        header->setSpacing(int(10 * s));
        header->setContentsMargins(int(20 * s), int(18 * s), int(20 * s), int(12 * s));
        m_list->setContentsMargins(int(20 * s), 0, int(20 * s), int(8 * s));
        m_empty->setContentsMargins(int(20 * s), int(20 * s), int(20 * s), int(20 * s));
        scroll->setMinimumHeight(int(280 * s));
        scroll->setMaximumHeight(int(560 * s));
        setFixedWidth(int(640 * s));
    });
}

void FTPHistoryPanel::showEvents(const QList<FTPEvent>& events, const QString& username)
{
    m_count->setTextIfChanged(QString::number(events.size()) + QStringLiteral(" รายการล่าสุด"));
    m_empty->setVisible(events.isEmpty());
    // Rows are only added here; a shorter list later reuses the first ones and leaves the rest
    // hidden.
    while (m_lines.size() < events.size()) {
        auto* rule = new HLine;
        auto* line = new FTPEventLineRow(true);
        m_rules.append(rule);
        m_lines.append(line);
        // At first the layout holds the empty text and the stretch, so count is 2: the rule goes
        // in at 1, its row at 2, and the stretch moves to 3.
        const int at = m_list->count() - 1; // before the stretch
        m_list->insertWidget(at, rule);
        m_list->insertWidget(at + 1, line);
        UIScale::shared().watch(line, [line](double s) { line->setContentsMargins(0, int(9 * s), 0, int(9 * s)); });
    }
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const bool used = i < events.size();
        m_lines[i]->setVisible(used);
        // The first row has no rule above it: three events show the rules 1 and 2.
        m_rules[i]->setVisible(used && i > 0);
        if (used)
            m_lines[i]->show(events.at(i), username, std::nullopt);
    }
}

QString FTPHistoryPanel::countText() const
{
    return m_count->text();
}

int FTPHistoryPanel::shownLines() const
{
    int n = 0;
    // isVisibleTo ignores whether the dialog itself is open, so the count also holds before it is
    // shown.
    for (FTPEventLineRow* l : m_lines)
        n += l->isVisibleTo(this) ? 1 : 0;
    return n;
}
