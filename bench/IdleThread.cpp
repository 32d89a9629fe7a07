/*
 * Parks a thread on a condition variable until the destructor sets the flag under the lock, wakes
 * it and joins.
 */
#include "bench/IdleThread.h"

namespace silkline::bench {

IdleThread::IdleThread()
    : thread_([this] {
          std::unique_lock lock(mutex_);
          wake_.wait(lock, [this] { return stop_; });
      }) {}

IdleThread::~IdleThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

}  // namespace silkline::bench
