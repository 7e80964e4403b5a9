// The key driver's own checks: each fault put into a running program is
// reported, with the key trail, at the next key.
#include "fuzz/key_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/schedule.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace {
// The sample loan calculated (start, I, End, ENTER at both prompts and at the
// quick-scan), then a few ENTERs at the menu; before the first of those the
// fault is put in.
DriveResult with_fault(const std::function<void()>& fault) {
  KeyDriver driver("03-07-1992");
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER});
  int menu_keys = 0;
  driver.set_key_source([&]() -> std::optional<std::string> {
    if (++menu_keys > 3) return std::nullopt;
    if (menu_keys == 1) fault();
    return key::ENTER;
  });
  return driver.drive();
}
}  // namespace

TEST(KeyDriver, ASoundRunPasses) {
  const DriveResult result = with_fault([] {});
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_EQ(result.keys, 9);
  EXPECT_TRUE(schedule.schedule_ready);
}

TEST(KeyDriver, ReportsEachFaultWithTheKeyTrail) {
  struct Case {
    const char* what;
    std::function<void()> fault;
    const char* reported;
  };
  const Case cases[] = {
      {"a balance off by a cent", [] { schedule.rows[7].balance += 0.01; },
       "balance relation fails at installment 7"},
      {"a total off", [] { schedule.rows[20].cost_to_date += 1; },
       "cost_to_date relation fails at installment 20"},
      {"a figure that is no number", [] { schedule.rows[3].cost = std::nan(""); },
       "a cost that is no number"},
      {"INF on the screen",
       [] {
         locate(20, 5);
         print_text("%INF");
       },
       "INF on screen row 20"},
      {"NAN printed", [] { printer_line("  12 NAN"); }, "NAN printed"},
  };
  for (const Case& c : cases) {
    const DriveResult result = with_fault(c.fault);
    EXPECT_TRUE(result.violated) << c.what;
    EXPECT_NE(result.message.find(c.reported), std::string::npos)
        << c.what << ": " << result.message;
    EXPECT_NE(result.message.find("ENTER 'i' End ENTER ENTER ENTER"), std::string::npos)
        << c.what << ": " << result.message;
  }
}

// Installment 1 is half-written only while the first-cost confirmation
// waits: once ESC has left it, R from installment 1 has put the schedule
// back, and a row 1 paying the new amount with the old principal is a fault.
TEST(KeyDriver, ChecksInstallmentOneOnceTheFirstCostIsLeft) {
  for (const bool fault : {false, true}) {
    SCOPED_TRACE(fault ? "half-written" : "sound");
    KeyDriver driver("03-07-1992");
    driver.abort_on_violation(false);
    driver.queue({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "r", "2", "0", "0",
                  key::ENTER, key::ENTER, key::ESC});
    int menu_keys = 0;
    driver.set_key_source([&]() -> std::optional<std::string> {
      if (++menu_keys > 2) return std::nullopt;
      if (menu_keys == 1 && fault) schedule.rows[1].amount = 200;
      return key::ENTER;
    });
    const DriveResult result = driver.drive();
    EXPECT_EQ(result.violated, fault) << result.message;
    if (fault) {
      EXPECT_NE(result.message.find("principal_paid relation fails at installment 1"),
                std::string::npos)
          << result.message;
    }
    EXPECT_EQ(schedule.rows[1].cost, 37.45);
  }
}

TEST(KeyDriver, TakesTheOpeningBalanceOptionBSetsFromANewAmount) {
  // The sample loan calculated, its amount changed to 2000.00 without a new
  // calculation, then B on installment 5: the opening row now reads 2000
  // while installment 1 still follows from 4000.
  KeyDriver driver("03-07-1992");
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "i", key::END,   key::ENTER, key::ENTER, key::ENTER, "i",
                key::ENTER, "2", "0",        "0",        "0",        key::ENTER, key::ESC,
                "b",        "5", key::ENTER, "0",        key::ENTER, key::ENTER});
  const DriveResult result = driver.drive();
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_EQ(schedule.rows[0].balance, 2000);
  EXPECT_EQ(schedule.rows[5].amount, 0);
}

TEST(KeyDriver, LetsTheUserTypeTheWords) {
  // A borrower named Inf Nan: the user's own text, not a figure.
  KeyDriver driver("03-07-1992");
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "i"});
  for (char c : std::string("Inf Nan")) driver.queue({std::string(1, c)});
  driver.queue({key::ENTER, key::ESC});
  const DriveResult result = driver.drive();
  EXPECT_FALSE(result.violated) << result.message;
}

TEST(KeyDriver, BytesBecomeKeysAndBack) {
  const std::string bytes("\rI\0O9\0", 6);
  const std::vector<std::string> keys = keys_from_bytes(bytes);
  ASSERT_EQ(keys.size(), 4u);  // a NUL at the very end has no scan code: dropped
  EXPECT_EQ(keys[2], key::END);
  EXPECT_EQ(bytes_from_keys(keys), bytes.substr(0, 5));
  EXPECT_EQ(start_choice(0).date, "03-07-1992");
  EXPECT_EQ(start_choice(0).poll_step, 0);
  EXPECT_EQ(start_choice(32 + 4).date, "01-30-2100");
  EXPECT_EQ(start_choice(32 + 4).poll_step, 1);
  EXPECT_EQ(start_choice(byte_for_date("02-29-2000")).date, "02-29-2000");
}
