/*
 * Writes each line and flushes standard output immediately.
 */
#include "simsay.h"

#include <cstdio>

namespace qv {

void say(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace qv
