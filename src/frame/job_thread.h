#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

// One job at a time on a thread of its own (a network request, a mail). The job's result is
// handed to `done` on the thread `owner` lives in; it is dropped when the owner is gone by
// then. Destroying the runner asks the running job to cancel and waits for it, so the owner
// keeps it as a member.
class TJobThread
{
public:
    TJobThread() = default;
    TJobThread(const TJobThread&) = delete;
    TJobThread& operator=(const TJobThread&) = delete;
    ~TJobThread()
    {
        fCancel = true;
        join();
    }

    bool Running() const { return bRunning; }

    // False (and nothing started) while a job is running. `work` gets the cancel flag.
    template <typename R>
    bool Start(QObject* owner, std::function<R(const std::atomic<bool>*)> work, std::function<void(const R&)> done)
    {
        if (bRunning)
            return false;
        join();
        bRunning = true;
        fCancel = false;
        fWorker = std::thread([this, owner, work = std::move(work), done = std::move(done)] {
            const R result = work(&fCancel);
            QMetaObject::invokeMethod(
                owner,
                [this, result, done] {
                    join();
                    bRunning = false;
                    done(result);
                },
                Qt::QueuedConnection);
        });
        return true;
    }

private:
    void join()
    {
        if (fWorker.joinable())
            fWorker.join();
    }

    bool bRunning = false;
    std::atomic<bool> fCancel{false};
    std::thread fWorker;
};
