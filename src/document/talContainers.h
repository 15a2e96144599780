// The two files a document is stored in: ".tal", the Base64 of the UTF-8 XML text
// on one line, and ".talx", a zip archive whose one member "mirel.xml" holds it.
// The kind is chosen by the end of the path, case-sensitively: "talx", else "tal".
//
// Every write is atomic: the bytes go to a temporary file in the target's folder,
// which is flushed and synced, renamed over the target, and the folder is synced.
// A failure at any step is logged with the path and returns false; the previous
// file is then left as it was.
#pragma once

#include <string>

#include <wx/string.h>

#include "document/talTextBuffer.h"

class wxXmlNode;

enum class talContainerKind { None, Tal, Talx };
talContainerKind talContainerKindOf(const wxString& path);

// The Base64 text (one line) of the UTF-8 bytes of the XML text.
wxString xmlToTal(const wxString& xml);
// The XML text of a ".tal" file; empty when unreadable or not strict Base64.
wxString talToXml(const wxString& path);
bool createTalFileFromBase64(const wxString& base64, const wxString& path);
bool createTalFileFromXml(const wxString& xml, const wxString& path);
bool createTalxZipFile(const wxString& xml, const wxString& path);
// A new document at the target from an XML file (a system's template.xml) or a ".tal".
bool createDocFromXml(const wxString& sourcePath, const wxString& targetPath);
bool createDocFromTal(const wxString& sourcePath, const wxString& targetPath);
// For an older versioned "article" element, the "version" child to keep, or null.
wxXmlNode* getLastVersionNode(wxXmlNode* article);

// The same on UTF-8 bytes, which is how documents are opened and saved: a large
// book never becomes a wide-character string.
bool talReadTalBytes(const wxString& path, std::string& xml);
bool talReadTalxBytes(const wxString& path, std::string& xml);
// The same into a buffer of the text's size (what opening a document uses): a
// plain archive is inflated straight into it, other forms go through the toolkit.
bool talReadTalText(const wxString& path, talTextBuffer& xml);
bool talReadTalxText(const wxString& path, talTextBuffer& xml);
bool talWriteTalBytes(const std::string& xml, const wxString& path);
bool talWriteTalxBytes(const std::string& xml, const wxString& path);
bool talWriteTalData(const char* xml, std::size_t size, const wxString& path);
bool talWriteTalxData(const char* xml, std::size_t size, const wxString& path);
// Writes the bytes as the whole content of the file at the path, atomically.
bool talWriteFileAtomically(const wxString& path, const char* data, std::size_t size);

// The version-number rule of getLastVersionNode, shared with the document reader:
// true with the number when the text is a decimal integer; otherwise logs E354b
// (missing) or E353 (unreadable) and gives false.
bool talReadVersionNumber(bool present, const wxString& text, long& number);
