// Stand-in until the particle runtime lands: with no particle effects there is nothing that
// follows a process, so there is nothing to stop.
#include "process/pending_particles.h"

void PFX_StopForProcess(Process*)
{
}
