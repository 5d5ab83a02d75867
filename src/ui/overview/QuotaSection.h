#pragma once

#include "status/OverviewSnapshot.h"

#include <QWidget>

class SectionHead;
class TextLabel;
class ThinBar;

// One of the studio's two capacity sections of the system card: open jobs
// against the job quota, or storage against the storage quota. Each shows
// a checking state until the usage is known, an unlimited state, or the
// figure with a bar and a pill that turns orange and red as it fills.
class QuotaSection : public QWidget {
    Q_OBJECT
public:
    enum class Kind { jobs, storage };
    struct Look {
        QString pill;
        Tint pillColor = Tint::accent;
        std::optional<QString> value;
        QString unit;
        bool levelNumber = false; // the number takes the level colour
        Tint level = Tint::accent;
        std::optional<double> bar; // none: no bar
        QString line1;
        QString line2;
        bool operator==(const Look&) const = default;
    };

    QuotaSection(Kind kind, QWidget* parent = nullptr);
    void show(const std::optional<StudioUsage>& usage);

    static Look look(Kind kind, const std::optional<StudioUsage>& usage);
    // Fmt::bytes of a byte count given as a real number; none that is not a count reads as 0 MB.
    static QString quotaBytes(double bytes);
    QStringList texts() const;

private:
    Kind m_kind;
    SectionHead* m_head;
    TextLabel* m_value;
    TextLabel* m_unit;
    ThinBar* m_bar;
    TextLabel* m_line1;
    TextLabel* m_line2;
};
