// The closing journal's definition, in the accounting system's configuration
// document (conf.xml):
//   <root> <MODEL_CODE> <sig> <article num="13" ref="..."> <solde num="6"/> ...
// and what tells the closing entries the program writes from it from the
// entries a user types.
#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class talArticle;
class wxXmlDocument;
class wxXmlNode;

// A definition article: its result account, description and prefixes.
struct talSIGDefinitionArticle {
    wxString number;
    wxString description;
    wxArrayString prefixes;
};

enum class talSIGDefinitionFault { noNumber, noReference, noPrefix };

// The last "sig" of the last section named after the model code, or null.
wxXmlNode* talFindSIGDefinition(const wxXmlDocument& conf, const wxString& modelCode);

// The definition's articles in order; what one lacks is told (an article without
// "num" or "ref" is kept with an empty text, a "solde" without "num" is left out).
std::vector<talSIGDefinitionArticle> talReadSIGDefinition(
    const wxXmlNode* definition, const std::function<void(talSIGDefinitionFault)>& tell = {});

// True for an entry as the closing writer makes it: without a piece, described
// after a definition article, every line on an account that article closes or
// on its result account. A user's entry (a purchase, an entry moving an amount
// between two class 6 accounts) is none: it has a piece, a description of its
// own, or an account the article does not close. (The time of day the writer
// dates its entries at is not kept in the book.)
bool talIsProgramClosing(const talArticle& entry, const std::vector<talSIGDefinitionArticle>& definition);
