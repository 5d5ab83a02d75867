#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class OvButton;
class QVBoxLayout;
class TextLabel;

// The rename popover of a deleted job's folder: how to carry on shooting
// under a new job name at the photos' source, and what to do with photos
// already held back in the old folder.
class TrashRenameHelp : public QWidget {
    Q_OBJECT
public:
    // Where the job's photos come from, which decides where its name is set:
    // the FTP page (direct route), Lightroom (a build that carries the
    // plug-in) or the photographer's own editing program.
    enum class Source { direct, lightroom, editor };
    static Source sourceOf(bool direct, bool pluginCarried);

    explicit TrashRenameHelp(std::function<void(const QString&)> openFolder, QWidget* parent = nullptr);
    void show(const QString& name, int pending, Source source, const std::optional<QDateTime>& trashedAt,
              const QDateTime& now, const std::optional<QString>& path);
    // Every text shown, in order (for tests and the layout check).
    QStringList texts() const;
    OvButton* openButton() const { return m_open; }

    static QString pendingDetail(const QString& name, const std::optional<QDateTime>& trashedAt,
                                 const QDateTime& now, const std::optional<QString>& path);

private:
    class Step;

    std::function<void(const QString&)> m_openFolder;
    std::optional<QString> m_path;
    TextLabel* m_explain;
    Step* m_direct;
    Step* m_lightroom;
    Step* m_tether;
    Step* m_editor;
    QWidget* m_rule;
    Step* m_pending;
    QWidget* m_openRow;
    OvButton* m_open;
    TextLabel* m_note;
};
