#pragma once
// A peer process a test starts and ends itself: a loopback server (a python3
// script, a web server) spawned with its arguments, polled until it says it
// is ready within a bound, and ended with SIGTERM and waited for. The test
// stops that process alone; one that ends early fails the wait at once.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class KvPeerProcess {
public:
    KvPeerProcess() = default;
    KvPeerProcess(const KvPeerProcess&) = delete;
    KvPeerProcess& operator=(const KvPeerProcess&) = delete;
    ~KvPeerProcess() { Stop(); }

    // Spawns the command (its first word looked up on the path) with this
    // process's environment; false when it could not start.
    bool Spawn(const std::vector<std::string>& command)
    {
        Stop();
        std::vector<char*> argv;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (command.empty() || posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
            return false;
        }
        return true;
    }

    // Asks `ready` every `every` until it answers true (true), the process
    // has ended, or `bound` has passed (false).
    bool WaitUntilReady(const std::function<bool()>& ready, std::chrono::milliseconds every,
                        std::chrono::seconds bound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
            if (ready())
                return true;
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            std::this_thread::sleep_for(every);
        }
        return false;
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};
