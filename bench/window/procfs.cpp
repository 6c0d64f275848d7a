/*
 * Reads what the kernel's /proc shows about a process: memoryOf takes three fields of its status
 * file, threadsOf snapshots each thread's CPU time and context switches, and costBetween subtracts
 * two such snapshots.
 */
#include "bench/window/procfs.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string procPath(pid_t pid, const std::string& rest) { return "/proc/" + std::to_string(pid) + "/" + rest; }

// A "Name:   value" field of a status file, or -1.
long statusField(const std::string& path, const std::string& name)
{
    // A line matches only if the name is followed at once by ':'. std::stol skips the blanks and
    // stops at " kB", so "VmRSS:   51200 kB" gives 51200. An unreadable file or a missing field
    // gives -1.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == ':')
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

} // namespace

Memory memoryOf(pid_t pid)
{
    const std::string status = procPath(pid, "status");
    Memory m;
    m.rssKiB = static_cast<double>(statusField(status, "VmRSS"));
    m.hwmKiB = static_cast<double>(statusField(status, "VmHWM"));
    m.anonKiB = static_cast<double>(statusField(status, "RssAnon"));
    return m;
}

Threads threadsOf(pid_t pid)
{
    Threads threads;
    const std::string dir = procPath(pid, "task");
    DIR* d = opendir(dir.c_str());
    if (!d)
        return threads;
    while (dirent* e = readdir(d)) {
        // Only numeric entries are thread ids; "." and ".." are skipped.
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        const std::string task = dir + "/" + e->d_name;
        ThreadCost c;
        std::ifstream sched(task + "/schedstat");
        // The first number in schedstat is the thread's time on a CPU, in ns.
        if (!(sched >> c.runNs))
            continue; // gone meanwhile
        c.voluntary = statusField(task + "/status", "voluntary_ctxt_switches");
        c.involuntary = statusField(task + "/status", "nonvoluntary_ctxt_switches");
        threads[std::stol(e->d_name)] = c;
    }
    closedir(d);
    return threads;
}

Cost costBetween(const Threads& before, const Threads& after)
{
    Cost cost;
    // Only threads in the later snapshot count, e.g. runNs going from 5e6 to 12e6 adds 7 ms.
    for (const auto& [tid, a] : after) {
        ThreadCost b;
        if (auto it = before.find(tid); it != before.end())
            b = it->second;
        cost.cpuMs += (a.runNs - b.runNs) / 1e6;
        cost.voluntary += a.voluntary - b.voluntary;
        cost.involuntary += a.involuntary - b.involuntary;
    }
    cost.threads = static_cast<int>(after.size());
    return cost;
}
