#pragma once

#include <string>

// Prints the wall time and terminal bytes of a 600-installment print job.
void print_job_bench(const std::string& binary, int runs);
