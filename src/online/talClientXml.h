// Reading what the server and its pages send as XML (client UI descriptions,
// and any text a page posts, which the shell tries as one): in linear time,
// within a size and at most talXmlDepthLimit levels deep, so no text can
// freeze the window or build a tree too deep to free.
#pragma once

#include <cstddef>

#include <wx/string.h>

class wxXmlDocument;

// The most a description, a page's message or a script's result may weigh:
// a description of a hundred buttons is some 15 KB.
constexpr std::size_t talClientTextLimit = 1024 * 1024;

// Elements, attributes, texts and data sections into `doc` (comments and
// instructions are left out). False when the text is past the limit, too deep
// or not well-formed, `doc` then left as it was: the first two are logged at
// error level, the last one only when `tellNotXml`.
bool talReadClientXml(const char* data, std::size_t size, wxXmlDocument& doc, bool tellNotXml);
bool talReadClientXml(const wxString& text, wxXmlDocument& doc, bool tellNotXml);

// The message when a text past talClientTextLimit is refused.
wxString talClientTextTooLargeMessage();
