#pragma once
// What the kernel says about a running process.
#include <map>
#include <sys/types.h>

struct Memory {
    double rssKiB = 0, hwmKiB = 0, anonKiB = 0; // VmRSS, VmHWM, RssAnon
};
Memory memoryOf(pid_t pid);

// Per thread: time on a CPU and the times it gave the CPU up.
struct ThreadCost {
    double runNs = 0;
    long voluntary = 0, involuntary = 0;
};
using Threads = std::map<long, ThreadCost>; // by thread id
Threads threadsOf(pid_t pid);

// The cost between two looks at the same process, over every thread; a
// thread born in between counts from zero.
struct Cost {
    double cpuMs = 0;
    long voluntary = 0, involuntary = 0;
    int threads = 0;
};
Cost costBetween(const Threads& before, const Threads& after);
