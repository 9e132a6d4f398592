// What every fuzz target does once before its first input, under libFuzzer
// and in the replay of the saved inputs alike:
// - messages go to prompts that show nothing: most inputs are refused, and
//   each refusal would print its message;
// - a job in parts is read on the calling thread (a target asks for
//   reading threads where it wants them): on a busy machine every thread
//   started costs milliseconds, far more than a small input's reading;
// - temporary files go to memory (/dev/shm) unless TMPDIR says otherwise:
//   the readers' files are written with fsync, which on a disk costs more
//   than the rest of a run.

#include "common/parallel.h"
#include "platform/prompts.h"

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static kovra::SilentPrompts silent;
    kovra::set_prompts(&silent);
    kovra::run_in_order_thread_limit = 0;
    if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK | X_OK) == 0)
        ::setenv("TMPDIR", "/dev/shm", 0);
    return 0;
}
