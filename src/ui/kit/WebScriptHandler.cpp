/*
 * Relays script messages to WebUI, which decides whether to act.
 */
#include "ui/kit/WebScriptHandler.h"

void WeakScriptHandler::post(const QString& name)
{
    if (m_target)
        m_target->scriptMessage(name);
}
