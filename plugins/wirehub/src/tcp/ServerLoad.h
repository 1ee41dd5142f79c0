#pragma once
// How many connections of one server are being served: shared by the
// server and its connections, which may outlive it. The server waits while
// the bound is reached; a connection that ends makes room.

#include <condition_variable>
#include <cstdint>
#include <mutex>

struct ServerLoad {
    static constexpr int32_t kMaxConnections = 64;
    std::mutex lock;
    std::condition_variable changed;
    int32_t active = 0;
    bool stopping = false;

    void Ended()
    {
        std::lock_guard<std::mutex> lk(lock);
        --active;
        changed.notify_all();
    }
};
