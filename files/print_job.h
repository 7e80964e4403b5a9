// Option P's print job without a screen: the bytes the printer would
// receive for a loan, from a fresh start of the program.
#pragma once

#include <string>

#include "engine/loan.h"
#include "files/exports.h"

// The bytes option P prints for |loan|, from a fresh start of the program,
// with |today| as the date it prints. The reason the choice was refused, or
// empty; |bytes| then holds the job. The back end installed before, and the
// reports' state, are as they were afterwards, however the job ends.
std::string print_job_bytes(const Loan& loan, const ExportRequest& request,
                            const std::string& today, std::string& bytes);
