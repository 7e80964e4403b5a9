// Work done on several threads and handed on in the order it came: one
// thread takes the items, |jobs| threads work on them, and the calling
// thread gives each one on once it and every item before it are done. At
// most |window| items are held at a time, in slots that are used again, so
// that what a slot holds keeps its room from one item to the next.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace in_order_detail {
template <class Slot, class Take, class Work, class Give, class Halt>
class Run {
 public:
  Run(std::size_t window, Take& take, Work& work, Give& give, Halt& halt)
      : slots_(window), done_(window, false), take_(take), work_(work), give_(give), halt_(halt) {}

  void take_all() {
    for (;;) {
      std::size_t n;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || taken_ < given_ + slots_.size(); });
        if (stopped_) return;
        n = taken_;
      }
      // The slot is this thread's alone until it is counted as taken: the
      // item that held it last has been given.
      Slot& slot = slots_[n % slots_.size()];
      bool more = false;
      if (!attempt([&] { more = take_(slot); })) return;
      {
        std::lock_guard lock(mutex_);
        if (more) {
          done_[n % slots_.size()] = false;
          ++taken_;
        } else {
          no_more_ = true;
        }
      }
      // One item wants one thread; the end of them, every thread.
      if (more) {
        taken_one_.notify_one();
      } else {
        taken_one_.notify_all();
        done_one_.notify_one();
        return;
      }
    }
  }

  void work_on() {
    for (;;) {
      std::size_t n;
      {
        std::unique_lock lock(mutex_);
        taken_one_.wait(lock, [&] { return stopped_ || claimed_ < taken_ || no_more_; });
        if (stopped_ || claimed_ == taken_) return;
        n = claimed_++;
      }
      if (!attempt([&] { work_(slots_[n % slots_.size()]); })) return;
      bool next_to_give = false;
      {
        std::lock_guard lock(mutex_);
        done_[n % slots_.size()] = true;
        next_to_give = n == given_;
      }
      // Only the giving thread waits for it, and only for the next item.
      if (next_to_give) done_one_.notify_one();
    }
  }

  // True when every item taken was given.
  bool give_all() {
    for (;;) {
      std::size_t n;
      {
        std::unique_lock lock(mutex_);
        done_one_.wait(lock, [&] {
          return stopped_ || (given_ < taken_ && done_[given_ % slots_.size()]) ||
                 (no_more_ && given_ == taken_);
        });
        if (stopped_) return false;
        if (given_ == taken_) return true;
        n = given_;
      }
      bool go_on = false;
      if (!attempt([&] { go_on = give_(slots_[n % slots_.size()]); })) return false;
      if (!go_on) {
        stop();
        return false;
      }
      {
        std::lock_guard lock(mutex_);
        ++given_;
      }
      room_.notify_one();
    }
  }

  // The run given up for |failure| (the threads could not all be started).
  void abandon(std::exception_ptr failure) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = failure;
    }
    stop();
  }

  // The first failure, if any.
  std::exception_ptr failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  // Every thread waits no more; a take under way is halted. Once only.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      stopped_ = true;
    }
    room_.notify_all();
    taken_one_.notify_all();
    done_one_.notify_all();
    attempt([&] { halt_(); });
  }

  template <class Step>
  bool attempt(Step step) {
    try {
      step();
      return true;
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
      stop();
      return false;
    }
  }

  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable room_;       // a slot is free to take into
  std::condition_variable taken_one_;  // an item is taken, or there are no more
  std::condition_variable done_one_;   // an item is done, or there are no more
  std::vector<bool> done_;
  std::size_t taken_ = 0, claimed_ = 0, given_ = 0;
  bool no_more_ = false, stopped_ = false;
  std::exception_ptr failure_;
  Take& take_;
  Work& work_;
  Give& give_;
  Halt& halt_;
};
}  // namespace in_order_detail

// take(Slot&) fills a slot with the next item, or returns false when there
// is none; work(Slot&) turns it into its result on any of the working
// threads; give(Slot&) hands the results on in the order taken, and returns
// false to stop the whole run: nothing further is given, and what is still
// taken or worked on is dropped. halt() is called once, from any thread,
// when the run stops early: it makes a take() under way return soon.
// Returns false when give() stopped the run. An exception from any of them
// stops the run too, and is thrown again here once every thread is done.
// With |jobs| 1 (or |window| 1) everything runs on the calling thread, one
// item at a time.
template <class Slot, class Take, class Work, class Give, class Halt>
bool run_in_order(int jobs, std::size_t window, Take take, Work work, Give give, Halt halt) {
  if (jobs <= 1 || window <= 1) {
    Slot slot;
    while (take(slot)) {
      work(slot);
      if (!give(slot)) {
        halt();
        return false;
      }
    }
    return true;
  }
  in_order_detail::Run<Slot, Take, Work, Give, Halt> run(window, take, work, give, halt);
  bool all_given = false;
  {
    // Joined when they go out of scope, whatever happens.
    std::vector<std::jthread> threads;
    try {
      threads.emplace_back([&] { run.take_all(); });
      for (int i = 0; i < jobs; ++i) threads.emplace_back([&] { run.work_on(); });
    } catch (...) {
      run.abandon(std::current_exception());
    }
    all_given = run.give_all();
  }
  if (const std::exception_ptr failure = run.failure()) std::rethrow_exception(failure);
  return all_given;
}
