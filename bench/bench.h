// The benchmarks of `make bench`: each topic has its own file with one entry
// point, called from main in bench/main.cpp.
#pragma once

#include <string>

// CPU time of this process and a monotonic wall clock, in seconds.
double cpu_seconds();
double wall_seconds();

// Reads a pty into |seen| until |needle| appears after |from|, or until the
// wall clock passes |deadline|; false then, or when the pty closes.
bool read_until(int fd, std::string& seen, const std::string& needle, double deadline,
                std::size_t from = 0);

// Start-up to first frame and peak memory of the real binary on a pty.
void bench_real_binary(const std::string& binary, int runs);
// Bytes the real binary sends to a pty per character typed into a field.
void bench_typing_bytes(const std::string& binary);
// A 600-installment print job at 80 columns through the real binary on a
// pty: wall time and the bytes written to the terminal.
void bench_print_job(const std::string& binary, int runs);
// CPU per key of a long menu session on the headless back end.
void bench_menu_session(int rounds);
// The engine's arithmetic and the calculation run with its screens.
void bench_engine(int reps);
// Option B's entries on a 600-installment schedule, each recalculated.
void bench_balloon_entries(int uses);
// The chart and the report of a 600-installment loan, plain and reworked,
// written into memory, each |reps| times.
void bench_chart_and_report(int reps);
// A rate change on a 600-installment schedule beside a B entry, the
// operations alone.
void bench_rate_changes(int reps);
// Line |i| of a loan book as JSON Lines (bench/loan_book.cpp): a mix of
// frequencies, most of them 360 installments, one in ten reworked; with
// |only_360|, every loan 30 years of monthly payments.
std::string loan_book_line(int i, bool only_360);
// Lines 0 to |loans| - 1 of the book, written to |path|.
bool write_loan_book(const std::string& path, int loans, bool only_360);
// Loan books through the real binary's --batch to CSV beside the engine
// alone, on one thread and on every core, and the filter's peak memory at
// 1,000 and 100,000 loans.
void bench_batch(const std::string& binary);
