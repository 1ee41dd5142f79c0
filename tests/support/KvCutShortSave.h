#pragma once
// A save cut short, played by a child process: it makes a temporary file
// the way a save does (made exclusively, locked while written), writes part
// of it, says so and waits, to be killed as a save is when the program dies,
// or to stay running as a save still writing does. Shared by the tests of
// the file replace and of the drawing document that opens beside such files.

#include <csignal>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The child's id (-1 when none could be made); *ready says whether it holds
// its file. The caller ends it with EndCutShortSave.
inline pid_t StartCutShortSave(const std::string& path, int* ready)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::write(fd, "partial", 7) == 7)
            (void)!::write(pipeFds[1], "1", 1);
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    char c = 0;
    *ready = child > 0 && ::read(pipeFds[0], &c, 1) == 1 && c == '1';
    ::close(pipeFds[0]);
    return child;
}

// Kills the child and waits for it: its lock goes with it.
inline void EndCutShortSave(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}
