// tal_bench's csv, fec and import commands (bench_exchange.cpp).
#pragma once

#include <string>

// Runs the command; -1 when it is not one of these or its arguments do not fit.
int talBenchExchange(const std::string& command, int argc, char** argv);

class talFileFormat;
class wxXmlNode;

// A book's settings read as the program reads them when it opens a book
// (talLoadDocumentData: its system and configuration, the enterprise, the
// precision of its amounts, the repairs of older forms), so that what runs on
// it meets the program's rules; its chart and opening balances given back.
// False when the text is no book.
bool talBenchReadSettings(talFileFormat& fso, wxXmlNode*& plan, wxXmlNode*& balances);
