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
        if (!LoginItem::available())
            return std::nullopt;
        return LoginItem::isOn();
    };
    e.freeBytes = &DiskSpace::freeBytes;
    return e;
}
