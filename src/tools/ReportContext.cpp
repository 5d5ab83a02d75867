/*
 * Describes the machine for the report from what QSysInfo says about processor, system and kernel.
 */
#include "tools/ReportContext.h"

#include <QSysInfo>

QString ReportContext::currentArch()
{
    return QSysInfo::currentCpuArchitecture();
}

QString ReportContext::currentSystem()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" · kernel ") + QSysInfo::kernelVersion();
}
