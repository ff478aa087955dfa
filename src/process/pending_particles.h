// Stand-in for the particle runtime's one call from process destruction, until the particle
// effects land (they stop the effects that follow a process being destroyed).
#pragma once

struct Process;

void PFX_StopForProcess(Process* process);
