// What the journal list needs of a journal page. The main window gives one
// whose page window (talJrn) is made when the journal is first shown; tests give
// a plain fake. The page shows one journal's entries, which
// live in a talJrnData owned by the document's talFileFormat.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <wx/string.h>

#include "document/talArticle.h"

class talJrnData;
class wxXmlNode;

class talJournalPage {
public:
    virtual ~talJournalPage() = default;

    // The journal's entries and element.
    virtual talJrnData& getData() = 0;
    const talJrnData& getData() const { return const_cast<talJournalPage*>(this)->getData(); }
    // The page's forecast flag (the element's "budget").
    virtual bool isBudget() const = 0;
    // Rebuilds the shown entry table, keeping the entries that match the search text.
    virtual void init(const wxString& searchText) = 0;
    // The journal list lets go of the page (its journal was deleted): the window is
    // destroyed or hidden, and it must not touch its data afterwards, which goes next.
    virtual void dispose() = 0;

    // The stored name (the data's name by default); setName changes it.
    virtual wxString getStoredName() const;
    virtual void setName(const wxString& name);
    // The display name: the stored name through the translation table.
    wxString getName() const;
    // The SIG journal, found by its element's mark (special_type "sig"), never by
    // a name: a user's journal may bear any name the program does not keep.
    bool isSpecial() const;
    static bool isClosingJournal(const wxXmlNode* journal);
    // The names earlier versions took the SIG journal by (exactly "SIG" or
    // "Journal des Soldes Significatifs de Gestion"): the journal an older book
    // holds under one of them is marked when it opens (talRegulariseJournal).
    static bool isSIGName(const wxString& storedName);
    // The journal the program keeps that a name stands for, compared as a
    // reader reads names: whatever its case, blanks of any kind and number one
    // blank, none at either end ("sig", " SIG", "journal des  imports").
    enum class Reserved { none, closing, imports };
    static Reserved reservedJournalOf(const wxString& name);
    // Why a name the user gives a journal is refused because the program keeps
    // it (reservedJournalOf); empty for any other name.
    static wxString reservedNameRefusal(const wxString& name);
    // The closing journal holds only the closings the program writes: why a
    // user's entry is refused there (a paste, an entry typed on its page).
    static wxString closingJournalRefusal();
    // The journal of the user's where entries found in the closing journal that
    // the program did not write go (« Écrire les SIG », « Effacer les SIG »).
    static const char* const closingUsersJournal;

    // Drops the entries without lines or marked deleted, sets the kept entries' SIG
    // flag to isSpecial() and appends them to the array. The filter is not used.
    virtual void regularize(talArticleArray& entries, const wxString& filter);
    // Adds a copy of an entry that has lines (one without lines is not added);
    // rebuild: then init() with searchText. False ("E456 Cannot create article") only
    // when no entry could be made.
    bool insertArticle(const talArticle& article, bool rebuild, const wxString& searchText = wxString());
    // The same, taking the entry itself instead of a copy (an import stores
    // thousands). Null or without lines: nothing is added.
    virtual bool adoptArticle(std::unique_ptr<talArticle> article, bool rebuild,
                              const wxString& searchText = wxString());
    // The page's entries in the CSV file (every written entry, SIG flags set; each
    // numbered with the count of entries written, shared by the file) and in the
    // FEC (none for the SIG journal; the entries of the current fiscal year up to
    // 31 December of the period's year), as UTF-8 appended to text.
    void exportEcritures(std::string& text, std::size_t& entries);
    void exportFEC(std::size_t& counter, wxChar separator, std::string& text);
    // Removes every entry; true.
    virtual bool clear();
    // A new "journal_auxiliaire" element (budget, id, deleted, nom, special_type,
    // then every other attribute of the journal's current element), owned by the
    // caller; the entries stay in the data and are written by the document writer.
    wxXmlNode* getXmlNode() const;
};
