/*
 * Connects the tools' questions to the real machine. live() asks nothing itself; each function
 * asks when it is called, so answers are not frozen at start-up.
 */
#include "tools/RuntimeToolsEnv.h"

#include "core/DiskSpace.h"
#include "core/LoginItem.h"
#include "core/PowerSource.h"

RuntimeToolsEnv RuntimeToolsEnv::live()
{
    RuntimeToolsEnv e;
    e.onAC = [] { return PowerSource::onAC(); };
    e.hasBattery = [] { return PowerSource::hasInternalBattery(); };
    e.loginItem = []() -> std::optional<bool> {
        const LoginItem item = LoginItem::ofThisProgram();
        if (!item.available())
            return std::nullopt;
        return item.isOn();
    };
    e.freeBytes = &DiskSpace::freeBytes;
    return e;
}
