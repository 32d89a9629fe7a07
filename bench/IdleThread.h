#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace silkline::bench {

// A second thread that only waits, for as long as it lives. The game always runs one (the
// settings store's), and with more than one thread alive the shared pointer counts of the
// standard library are atomic: measurements of code that copies them must pay what the game
// pays.
class IdleThread {
public:
    IdleThread();
    ~IdleThread();
    IdleThread(const IdleThread&) = delete;
    IdleThread& operator=(const IdleThread&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace silkline::bench
