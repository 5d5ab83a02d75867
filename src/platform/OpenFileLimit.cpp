/*
 * Reads the process's limit on open descriptors and raises the soft limit to the hard one, which
 * needs no privileges.
 */
#include "platform/OpenFileLimit.h"

#include <sys/resource.h>

namespace OpenFileLimit {

long soft()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    return limit.rlim_cur == RLIM_INFINITY ? 1L << 20 : long(limit.rlim_cur);
}

long raiseToHard()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Read back, so a refused setrlimit returns the limit still in force.
    return soft();
}

} // namespace OpenFileLimit
