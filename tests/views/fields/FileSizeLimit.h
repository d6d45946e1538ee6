// Runs a write with the files of this process limited to a size, as on a
// full disk (POSIX only).
#pragma once

#include <csignal>
#include <sys/resource.h>

template <class Write>
bool WithFileSizeLimit(rlim_t limit, Write write)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool result = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}
