// tal_bench's csv, fec and import commands (bench_exchange.cpp).
#pragma once

#include <string>

// Runs the command; -1 when it is not one of these or its arguments do not fit.
int talBenchExchange(const std::string& command, int argc, char** argv);

class talFileFormat;
class wxXmlNode;

class talGrandLivreData;

// A book opened as the main window opens it (talLoadDocumentData: its system and
// configuration, the enterprise, the precision of its amounts, the repairs of
// older forms; then, when a ledger is given, talOpenLedger: its chart, its
// opening balances and its first day), so that what runs on it is what the
// window shows; its chart and opening balances given back. False when the text
// is no book.
bool talBenchOpenBook(talFileFormat& fso, wxXmlNode*& plan, wxXmlNode*& balances,
                      talGrandLivreData* ledger = nullptr);
