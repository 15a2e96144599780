// What every fuzz target shares: the toolkit set up once, messages captured
// instead of printed, and the document checks a target runs on a text.
//
// A new target is one file fuzz/targets/fuzz_<name>.cpp defining
// LLVMFuzzerTestOneInput (call talFuzzSetUp() first) and a seed folder
// fuzz/corpus/<name>; the build and the test suite pick both up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

class talArticle;

// Sets the toolkit up and captures its log (once per process).
void talFuzzSetUp();
// The messages logged since the last call, then forgotten.
std::vector<wxString> talFuzzTakeMessages();
// Stops the run with the reason when a property does not hold.
[[noreturn]] void talFuzzFail(const std::string& what, const std::string& detail = std::string());

// Reads an XML text as opening does and checks what must always hold:
// - the in-place scanner makes the same calls whether it runs on this thread or
//   on a second one;
// - the fast route, when it takes the text, gives what the streaming route gives
//   (document, entries, messages);
// - a document read and saved reads back to the same text (saving is stable).
void talFuzzCheckDocumentText(const char* data, std::size_t size);
// Reads an XML text as opening does (the reader's own properties are the reader
// target's): what a container target does with the text it got.
void talFuzzOpenDocumentText(const char* data, std::size_t size);

// What an import keeps, saved as a book, opens again the same: the chart's
// accounts (number and title, added as the imports add them) and the entries (in
// one journal) as they were kept, read back through both routes of the reader.
struct talFuzzKept {
    std::vector<std::pair<wxString, wxString>> accounts;
    std::vector<const talArticle*> entries;
};
void talFuzzCheckSavedImport(const talFuzzKept& kept);
