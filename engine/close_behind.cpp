// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/close_behind.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace brimtag {
namespace {

class closer {
public:
    ~closer() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            ending_ = true;
        }
        more_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    void take(int fd) {
        try {
            const std::lock_guard<std::mutex> hold(lock_);
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { run(); });
            }
            waiting_.push_back(fd);
        } catch (...) {
            // No thread or no room for one more: the file is closed here, as it was
            // before a cancelled copy's close went behind.
            ::close(fd);
            return;
        }
        more_.notify_one();
    }

private:
    void run() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            more_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
            if (waiting_.empty()) {
                return; // ending, and nothing left to close
            }
            const int fd = waiting_.front();
            waiting_.pop_front();
            hold.unlock();
            ::close(fd);
            hold.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable more_;
    std::deque<int> waiting_;
    bool ending_ = false;
    std::thread thread_;
};

closer& the_closer() {
    static closer instance;
    return instance;
}

} // namespace

void close_behind(int fd) {
    if (fd >= 0) {
        the_closer().take(fd);
    }
}

} // namespace brimtag
