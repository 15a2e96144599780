// tal_bench's csv, fec and import commands (bench_exchange.cpp).
#pragma once

#include <string>

// Runs the command; -1 when it is not one of these or its arguments do not fit.
int talBenchExchange(const std::string& command, int argc, char** argv);
