/*
 * Reduces the tail of the plug-in's log to three optional facts, all left empty when no line can
 * be had.
 */
#include "tools/PluginLog.h"

#include "core/PluginHealth.h"
#include "core/TailLines.h"

PluginLog PluginLog::read(const QString& path)
{
    const std::optional<FileTail> tail = tailLines(path, PluginHealth::maxBytes);
    if (!tail || tail->lines.isEmpty())
        return {};
    return {PluginHealth::lineTime(tail->lines.last()), PluginHealth::watching(tail->lines),
            PluginHealth::outFolder(tail->lines)};
}
