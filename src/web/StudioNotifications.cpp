/*
 * Hands out one process-wide instance, built on the first call.
 */
#include "web/StudioNotifications.h"

StudioNotifications& StudioNotifications::center()
{
    static StudioNotifications instance;
    return instance;
}
