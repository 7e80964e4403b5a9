// The round trip of a loan file: what the program holds now, saved, opened
// again in a new process, must give the same schedule to the bit and the
// same printer bytes, and save again to the same text. The probe program
// (round_trip_probe.cpp) is the new process; both sides describe the loan
// with the same functions, so that any difference is the file's.
#pragma once

#include <map>
#include <string>

// Named texts, any bytes in them, as one text and back: how the probe and
// the print jobs' process hand their findings over.
using Sections = std::map<std::string, std::string>;

// The schedule the program holds, every figure of rows 0 to the last one
// that the schedule's length or its dates reach or that holds anything, bit
// for bit, with the length and the count of dated rows.
std::string schedule_dump();

// The bytes option P sends to the printer for the whole schedule, as
// sections "print 80" and "print 132" (the width chosen at its set-up),
// each job chosen at the main menu on a fresh headless back end dated
// |today|. The jobs run in a child process, so the state the program holds
// is left exactly as it was; no loan file is written by them.
Sections printed_jobs(const std::string& today);
// The same jobs in this process, for a process that ends after them: the
// state they leave (screen, printer, menu) is theirs.
Sections print_jobs_here(const std::string& today);

std::string encode_sections(const Sections& sections);
// The sections, or none with "error" set when |text| is not what
// encode_sections writes.
Sections decode_sections(const std::string& text);

// Saves the loan the program holds, opens it in the probe at |probe_path|
// and compares. What differed, one line each, or empty when the round trip
// holds. Only for a program whose schedule is ready and whose runs were
// recorded.
std::string round_trip_difference(const std::string& probe_path, const std::string& today);
