// Starting another program from a test without forking the test process.
//
// A test process has threads: the toolkit's, a stand-in server's, the
// sanitizer's. A child made by fork() holds only the thread that forked, and
// any lock another thread held at that moment stays held in the child for ever:
// a child that takes one (an allocation, as wxExecute's child does when it sets
// the environment) before it reaches exec waits for good. That happens only
// when the machine is busy enough to catch the other thread inside its lock, so
// the test fails at random. posix_spawn runs no code of the test process in the
// child: the program, its arguments and its whole environment are made here
// first, and the child only redirects its standard streams and runs the program.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

struct talSpawnOptions {
    std::map<std::string, std::string> setEnv;   // set, or replaced, in the child's environment
    std::vector<std::string> unsetEnv;           // removed from the child's environment
    bool newSession = false;                     // the child leads a process group of its own
};

// Starts argv[0] (searched in PATH when it holds no "/") with the test's own
// environment changed as the options say, standard input from /dev/null and no
// other descriptor of the test. The child's pid, or -1 when it could not start.
// The caller reaps it (talSpawnEnded, talWaitSpawned).
pid_t talSpawn(const std::vector<std::string>& argv, const talSpawnOptions& options = {});

// True once the child has ended (it is then reaped); false while it runs.
bool talSpawnEnded(pid_t pid);

// Waits for the child's end: its exit code, or -1 when a signal ended it.
int talWaitSpawned(pid_t pid);

struct talSpawnRun {
    int exitCode = -1;   // -1: it could not start, or a signal ended it
    std::string out;     // its standard output
    std::string err;     // its standard error
};

// Runs the program to its end, both its outputs read as it writes them.
talSpawnRun talRunProgram(const std::vector<std::string>& argv, const talSpawnOptions& options = {});
