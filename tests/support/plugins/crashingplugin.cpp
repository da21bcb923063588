// An AutoBlock plugin that crashes in blockips and has no loadsetup, to show that neither takes
// the console down.
#include <csignal>

extern "C" __attribute__((visibility("default"))) void blockips(const char *, const char *const *,
                                                                int)
{
    std::raise(SIGSEGV);
}
