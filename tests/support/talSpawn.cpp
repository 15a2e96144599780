/*
 * Starts programs with posix_spawn, building the program's arguments and its whole environment in
 * the parent first, then reaps them or collects their output. spawn is the shared core: talSpawn
 * leaves the child's standard output and error on the test's own, while talRunProgram points them
 * at two pipes, drains both together and then waits through talWaitSpawned. A pid returned by
 * talSpawn has to be reaped by the caller with talSpawnEnded or talWaitSpawned.
 */
#include "talSpawn.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace {

// The test's environment with the options' changes, as "NAME=value" texts.
std::vector<std::string> childEnvironment(const talSpawnOptions& options)
{
    // A map keyed by name, so the texts come out sorted by name and a name that appears twice in
    // environ keeps its last value.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equal = std::strchr(*entry, '=');
        // Entries without '=' are dropped.
        if (equal)
            variables[std::string(*entry, static_cast<std::size_t>(equal - *entry))] = equal + 1;
    }
    // Removals come before settings, so a name in both unsetEnv and setEnv ends up set to the
    // setEnv value.
    for (const std::string& name : options.unsetEnv)
        variables.erase(name);
    for (const auto& [name, value] : options.setEnv)
        variables[name] = value;
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables)
        texts.push_back(name + "=" + value);
    return texts;
}

// Pointers into the texts, ended by the null that argument and environment lists need; they stay
// valid only while texts lives unchanged, so spawn keeps arguments and environment as locals until
// posix_spawnp returns.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> list;
    for (std::string& text : texts)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// Starts the child with its standard output and error on the given descriptors
// (-1: the test's own).
pid_t spawn(const std::vector<std::string>& argv, const talSpawnOptions& options, int out, int err)
{
    // An empty argv names no program to run.
    if (argv.empty())
        return -1;
    // A copy, because pointers needs writable strings.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = childEnvironment(options);
    std::vector<char*> argp = pointers(arguments);
    std::vector<char*> envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The child reads /dev/null, so a program that reads its input gets end of file at once
    // instead of sharing the test's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // Nothing of the test's own (a server's socket, a pipe) stays open in the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // POSIX_SPAWN_SETSID puts the child in a new session, so it is no longer in the test's process
    // group.
    if (options.newSession)
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    // posix_spawnp returns an error number rather than -1 with errno, so any non-zero value means
    // no child; the attribute objects are destroyed either way.
    const int failed = posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

}  // namespace

pid_t talSpawn(const std::vector<std::string>& argv, const talSpawnOptions& options)
{
    return spawn(argv, options, -1, -1);
}

// With WNOHANG, waitpid returns 0 while the child runs and its pid once it is reaped; a failure
// other than EINTR, such as a pid already reaped, also gives true.
bool talSpawnEnded(pid_t pid)
{
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(pid, &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    return done != 0;
}

int talWaitSpawned(pid_t pid)
{
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(pid, &status, 0);
    while (done < 0 && errno == EINTR);
    // Only a normal exit gives its code; a signal or a waitpid failure gives -1.
    return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

talSpawnRun talRunProgram(const std::vector<std::string>& argv, const talSpawnOptions& options)
{
    talSpawnRun run;
    int outPipe[2], errPipe[2];
    // Close-on-exec pipes: the child keeps only the copies dup2 puts on its descriptors 1 and 2,
    // which do not carry the flag.
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return run;
    }
    // The test's write ends are closed right after this, so each pipe reaches end of file once the
    // child has closed its own copies.
    const pid_t pid = spawn(argv, options, outPipe[1], errPipe[1]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // Both read as they come: a program that fills one pipe while the test
    // waits on the other would never end.
    pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    // A failed spawn starts with no stream open, so the loop is skipped and exitCode stays -1.
    int open = pid > 0 ? 2 : 0;
    while (open > 0) {
        if (::poll(streams, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // POLLHUP and POLLERR also lead to a read, which then returns 0 or an error and
            // retires that stream.
            if (streams[k].fd < 0 || !(streams[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t got = ::read(streams[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[k]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // poll ignores a negative descriptor, so a finished stream is no longer watched;
                // the loop ends once both are retired.
                streams[k].fd = -1;
                --open;
            }
        }
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    // The child is reaped only after both pipes have ended.
    if (pid > 0)
        run.exitCode = talWaitSpawned(pid);
    return run;
}
