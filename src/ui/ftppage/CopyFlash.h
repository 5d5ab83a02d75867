#pragma once

#include <QObject>
#include <QString>

#include <optional>

// Which copied text shows its check mark: the last one copied, for 1.5 s.
// Copying another text moves the mark at once; a pending clear only clears
// the text it was started for. Main thread only.
class CopyFlash : public QObject {
    Q_OBJECT
public:
    static constexpr int holdMs = 1500;

    using QObject::QObject;
    static CopyFlash& shared();

    const std::optional<QString>& last() const { return m_last; }
    // Puts `text` on the clipboard and marks it.
    void copy(const QString& text);
    // Marks `text` and starts its clear.
    void flash(const QString& text);

signals:
    void changed();

private:
    std::optional<QString> m_last;
};
