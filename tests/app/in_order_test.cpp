// Work on several threads, handed on in the order it was taken.
#include "app/in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {
struct Slot {
  int item = -1;
  long result = 0;
  std::thread::id worker;
};

// Items 0 to count - 1 as they are taken, each given back with the number
// of items taken before it that had not yet been given.
struct Items {
  explicit Items(int count) : count(count) {}
  bool take(Slot& slot) {
    if (next == count) return false;
    slot.item = next++;
    return true;
  }
  int count;
  int next = 0;
};

// Makes work finish out of order where several threads work side by side:
// item i, for every i divisible by 5, waits until item i + 1 has been
// worked on. Item i + 1 is then worked on by another thread while i waits,
// so it is done first.
class OutOfOrder {
 public:
  OutOfOrder(int count, bool side_by_side)
      : side_by_side_(side_by_side), done_(static_cast<std::size_t>(count), false) {}
  void work(Slot& slot) {
    const auto i = static_cast<std::size_t>(slot.item);
    if (side_by_side_ && i % 5 == 0 && i + 1 < done_.size()) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return done_[i + 1]; });
    }
    slot.result = static_cast<long>(slot.item) * slot.item;
    slot.worker = std::this_thread::get_id();
    {
      std::lock_guard lock(mutex_);
      done_[i] = true;
    }
    changed_.notify_all();
  }

 private:
  bool side_by_side_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> done_;
};

struct OrderCase {
  int jobs;
  std::size_t window;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.jobs << " jobs, window " << c.window;
}

class InOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(InOrder, EveryItemGivenOnceInTheOrderTakenWithinTheWindow) {
  const OrderCase c = GetParam();
  constexpr int COUNT = 500;
  Items items(COUNT);
  OutOfOrder order(COUNT, c.jobs > 1 && c.window > 1);
  std::vector<int> given;
  std::set<std::thread::id> workers;
  // Items taken and not yet given never exceed the window.
  std::atomic<int> given_count = 0;
  std::atomic<bool> over_window = false;
  const bool all = run_in_order<Slot>(
      c.jobs, c.window,
      [&](Slot& slot) {
        if (items.next >= given_count + static_cast<int>(c.window)) over_window = true;
        return items.take(slot);
      },
      [&](Slot& slot) { order.work(slot); },
      [&](Slot& slot) {
        EXPECT_EQ(slot.result, static_cast<long>(slot.item) * slot.item) << slot.item;
        given.push_back(slot.item);
        workers.insert(slot.worker);
        ++given_count;
        return true;
      },
      [] {});
  EXPECT_TRUE(all);
  ASSERT_EQ(given.size(), static_cast<std::size_t>(COUNT));
  for (int i = 0; i < COUNT; ++i) ASSERT_EQ(given[static_cast<std::size_t>(i)], i);
  EXPECT_FALSE(over_window);
  // One thread alone works on the calling thread; more work side by side.
  if (c.jobs == 1) {
    EXPECT_EQ(workers, std::set<std::thread::id>{std::this_thread::get_id()});
  } else {
    EXPECT_GE(workers.size(), 2u);
    EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(JobsAndWindows, InOrder,
                         testing::Values(OrderCase{1, 1}, OrderCase{2, 2}, OrderCase{3, 6},
                                         OrderCase{8, 3}, OrderCase{16, 32}));

TEST(InOrderStops, AtTheFirstRefusedGiveWhileATakeWaitsForInput) {
  for (const int jobs : {1, 2, 8}) {
    SCOPED_TRACE(jobs);
    // Items 0 to 2 are there at once; the next take waits for more input
    // that never comes, until the run is halted.
    std::mutex mutex;
    std::condition_variable halted_changed;
    bool halted = false;
    int halts = 0;
    int next = 0;
    std::vector<int> given;
    const bool all = run_in_order<Slot>(
        jobs, 4,
        [&](Slot& slot) {
          if (next == 3) {
            std::unique_lock lock(mutex);
            halted_changed.wait(lock, [&] { return halted; });
            return false;
          }
          slot.item = next++;
          return true;
        },
        [](Slot& slot) { slot.result = slot.item; },
        [&](Slot& slot) {
          given.push_back(slot.item);
          return slot.item != 2;
        },
        [&] {
          {
            std::lock_guard lock(mutex);
            halted = true;
            ++halts;
          }
          halted_changed.notify_all();
        });
    EXPECT_FALSE(all);
    EXPECT_EQ(given, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(halts, 1);
  }
}

TEST(InOrderStops, AFailedWorkIsThrownOnTheCallingThreadAfterWhatCameBefore) {
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    Items items(1000);
    std::vector<int> given;
    EXPECT_THROW(run_in_order<Slot>(
                     jobs, 8, [&](Slot& slot) { return items.take(slot); },
                     [](Slot& slot) {
                       if (slot.item == 37) throw std::runtime_error("item 37");
                     },
                     [&](Slot& slot) {
                       given.push_back(slot.item);
                       return true;
                     },
                     [] {}),
                 std::runtime_error);
    ASSERT_LE(given.size(), 37u);
    for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(given[i], static_cast<int>(i));
    EXPECT_LT(items.next, 37 + 8 + 1);
  }
}

TEST(InOrderEmpty, NothingToTakeGivesNothing) {
  for (const int jobs : {1, 3}) {
    int gives = 0;
    EXPECT_TRUE(run_in_order<Slot>(
        jobs, 6, [](Slot&) { return false; }, [](Slot&) {},
        [&](Slot&) {
          ++gives;
          return true;
        },
        [] {}));
    EXPECT_EQ(gives, 0);
  }
}
}  // namespace
