// Whole-file readers shared by the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

// UTF-8 text of the file, trimmed; empty when missing (no message) or unreadable (logged).
wxString getFileContent(const wxString& path);
// Text of the file in whatever common encoding it has, untrimmed; empty when unreadable.
wxString getFileContent2(const wxString& path);

// The lines of a text: line feed, carriage return and line feed, or a lone
// carriage return end a line. A text that ends with a line break gives an empty
// last line; an empty text gives none.
std::vector<wxString> talSplitLines(const wxString& text);

// The most memory the process may ever hold: the machine's (its RAM and swap),
// within the limits set on the process (RLIMIT_AS, RLIMIT_DATA) and its control
// group's (memory.max); a text this process holds cannot exceed it. 0 when
// unknown (no limit).
std::uint64_t talMachineMemory();
// The memory the process may take now: what the machine has available (free
// RAM and swap), within the room left under the process's limits and its control
// group's. 0 when unknown (no limit).
std::uint64_t talAvailableMemory();
// Replaces both memory figures (0 puts the real ones back): lets tests see what
// a file larger than the memory gives.
void talSetMachineMemoryForTesting(std::uint64_t bytes);

// Opens a file for reading, only when it is a regular file: a folder, a named
// pipe or a device is refused before it is opened (a pipe nobody writes to would
// hold the program forever). The descriptor, with the file's size, or -1 with
// the reason in words.
int talOpenRegularFile(const wxString& path, std::uint64_t& size, wxString& problem);
// Whether a file may be written under the name: nothing is there yet, or a
// regular file (a link followed). A named pipe, a device or a socket is refused,
// its reason logged as an error, as reading refuses them: a save or an export
// never puts a file in its place, nor writes into it. (A folder is left to the
// writer, which cannot put a file in its place and says so.)
bool talMayWriteFileAt(const wxString& path);

// An import file's text costs at most this many times the file's size in memory
// while it is imported (its wide characters, its lines and rows).
constexpr std::uint64_t talImportTextCost = 16;

enum class talImportFileRead { ok, cannotOpen, unreadable, refused };
// What reading an import file found besides its text.
struct talImportFileNotes {
    // Why the file was refused (a folder, a pipe, more than the memory holds), as the user reads it.
    wxString refusal;
    // The lines (from 1) of a UTF-8 file that held bytes that are not UTF-8; each
    // such byte was read as the Windows-1252 character it stands for.
    std::vector<std::size_t> invalidLines;
};
// The whole file as text: a byte-order mark selects UTF-8, UTF-16 or UTF-32 (a file
// without a mark whose every other byte is zero is UTF-16 of that order); a file
// with the UTF-8 mark or with UTF-8 characters is UTF-8, a byte that is not UTF-8
// there being read as Windows-1252 and its line noted; any other is Windows-1252.
// A character a document cannot hold is replaced by U+FFFD (core/talXmlChars.h).
// Only a regular file is read, and only when its text fits in the memory the
// process may take now (talAvailableMemory, talImportTextCost); running out of it
// all the same refuses the file; nothing is logged.
talImportFileRead talReadImportFile(const wxString& path, wxString& text, talImportFileNotes* notes = nullptr);
// The same decoding of bytes already read.
wxString talDecodeImportText(const char* bytes, std::size_t size, std::vector<std::size_t>* invalidLines = nullptr);
// Tells the user which lines of the file held bytes that are not UTF-8; empty when none.
wxString talInvalidBytesNotice(const wxString& path, const std::vector<std::size_t>& lines);
