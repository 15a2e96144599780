// One journal entry: the lines booked together on one value date.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talCompactText.h"
#include "document/talKeptXml.h"
#include "document/talModelRules.h"
#include "document/talMouvement.h"
#include "document/talObjContainer.h"


class talArticle {
public:
    // Loading constructor: the journal page (id -1, no cost driver, debit side, no
    // lines yet) and the opening-balance import. The first and fourth flags do nothing.
    talArticle(long id, const wxDateTime& valueDate, const wxDateTime& recordDate, const wxString& description,
               const wxString& reference, const wxString& lettrage, const wxString& costDriver,
               talMouvementType costDriverUserType, const talMouvementObjContainer& mouvements, bool firstFlag,
               bool validated, bool deleted, bool fourthFlag, bool autoCosting, bool expanded);
    // New entry (journal editor, SIG writer, import): description and reference start empty.
    talArticle(long id, const wxString& targetJournal, const wxString& description, const wxString& dateText);
    // The journal editor's empty copy buffer at process start (no program state read yet).
    talArticle();
    talArticle(const talArticle&) = default;
    talArticle& operator=(const talArticle&) = default;
    ~talArticle();

    const wxDateTime& getValueDate() const { return m_valueDate; }
    const wxDateTime& getRecordDate() const { return m_recordDate; }
    wxString getDescription() const { return m_description->str(); }
    bool hasDescription() const { return !m_description->empty(); }
    const wxString& getTargetJournal() const { return *m_rare.get().targetJournal; }
    const wxString& getLettrage() const { return *m_rare.get().lettrage; }
    // The reference through the translation table; storedReference() is the text itself.
    wxString getReference() const;
    wxString storedReference() const { return m_reference.str(); }
    // The texts as the document writer writes them (UTF-8).
    const talCompactText& compactReference() const { return m_reference; }
    const talCompactText& compactDescription() const { return *m_description; }
    // The description itself, for the operations posted from the entry to share.
    const std::shared_ptr<const talCompactText>& sharedDescription() const { return m_description; }
    wxString getCostDriver() const { return *m_rare.get().costDriver; }
    const wxString& getCounterpartAccount() const { return *m_rare.get().counterpartAccount; }
    bool getIsExpanded() const { return m_expanded; }
    bool isValidated() const { return m_validated; }
    bool isDeleted() const { return m_deleted; }
    bool getIsSIGArticle() const { return m_isSIGArticle; }
    bool getAutoBalance() const { return m_autoBalance; }
    long getId() const { return m_rare.get().id; }
    talMouvementObjContainer& getMouvements() { return m_mouvements; }
    const talMouvementObjContainer& getMouvements() const { return m_mouvements; }

    void setValueDate(const wxDateTime& date);
    void setRecordDate(const wxDateTime& date);
    void setReference(const wxString& reference) { m_reference.assign(reference); }
    void setDescription(const wxString& description);
    void setValidated(bool validated) { m_validated = validated; }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    void setExpanded(bool expanded) { m_expanded = expanded; }
    void setSIG(bool sig) { m_isSIGArticle = sig; }
    void setAutoBalance(bool autoBalance) { m_autoBalance = autoBalance; }
    void setCounterpartAccount(const wxString& account) { m_rare.set(&Rare::counterpartAccount, account); }

    // Sets the texts from a document's UTF-8 (see talMouvement::setDocumentTexts).
    void setDocumentTexts(std::string_view description, std::string_view reference, std::string_view lettrage)
    {
        setDocumentDescription(description);
        m_reference.assignDocumentText(reference);
        if (!lettrage.empty())
            m_rare.edit().lettrage = &talInternDocumentText(lettrage);
    }
    // Appends a copy of the line (or takes it).
    talMouvement& add(const talMouvement& line) { return m_mouvements.add(line); }
    talMouvement& add(talMouvement&& line) { return m_mouvements.add(std::move(line)); }
    bool hasMouvement() const { return !m_mouvements.empty(); }
    // Removes and deletes this very line object; false (logged) when the entry does not hold it.
    bool removeMouvement(talMouvement& line);

    // Signed sum of the lines, debit positive.
    double getSolde() const;
    // The same, exact (talExactSum): the entry balances when it is zero.
    talExactSum getExactSolde() const;
    bool isBalanced() const { return getExactSolde().isZero(); }
    // Closes the entry on its counterpart account unless it balances: solde is the
    // signed sum of its lines as the caller keeps it (so a line costs the same
    // however many the entry has), zero afterwards. Every line stays, also two
    // that cancel each other: each is what the file said.
    void getAutoBalance(talExactSum& solde);
    bool search(const wxString& text) const;
    // Every amount negated on its side, the description « Annulation : » and the
    // reference (talReversalDescription).
    void contrePasser();
    // Prepares a copy for pasting: not validated, not deleted, dated today / the period's end.
    void reset();
    void setAttribute(const wxString& name, const wxString& value);
    // Sets the value date from free text; on failure keeps it, warns and returns false.
    bool setDateFromString(const wxString& text);
    // Adds the line an import row describes (talEntryImport.h), its amount and due
    // date read already (the import checks each row before it adds it); a
    // "de:"/"ce:" side makes the entry balance itself on that account after each
    // line (getAutoBalance), solde keeping the signed sum of its lines from the
    // first such row on (the caller keeps one per entry, zero at first); steps,
    // when given, counts the lines gone over to sum them. False, with the reason
    // logged, when the row has no account; an unknown side is logged and taken
    // for a debit.
    bool proceedMvt(const wxArrayString& row, const talEnteredAmount& amount, const wxDateTime& dueDate,
                    talExactSum& solde, std::size_t* steps = nullptr);
    // The entry's rows in the program's CSV file and in the FEC (talEntryText.h):
    // one per line; the CSV's carry the entry's number in the file, the FEC
    // numbers each row with the shared counter.
    wxString exporter(const wxString& journal, std::size_t number) const;
    wxString exporterFEC(const wxString& journal, std::size_t& counter, wxChar separator) const;

    // What the document held for the entry that the program does not use (kept
    // and written back, see talKeptXml).
    const talKeptXml& kept() const { return m_kept; }
    talKeptXml& kept() { return m_kept; }
    // True when a date of the entry or a side of one of its lines could not be
    // read: the entry is kept as written and left out of posting.
    bool hasUnreadValues() const;

private:
    void setDocumentDescription(std::string_view description);
    void shareDescription(talCompactText&& text);
    void startAsNewEntry();

    bool m_validated = false;
    bool m_deleted = false;
    bool m_expanded = true;
    bool m_autoCosting = false;
    bool m_autoBalance = false;
    bool m_isSIGArticle = false;
    bool m_fromDataBase = false;
    talMouvementType m_costDriverUserType = TAL_MVT_DEBIT;
    wxDateTime m_recordDate;
    wxDateTime m_valueDate;
    talCompactText m_reference;
    // Never changed in place (a new text replaces it): copies of the entry and the
    // operations posted from it share it.
    std::shared_ptr<const talCompactText> m_description = talSharedEmptyText();
    talMouvementObjContainer m_mouvements;
    // What most entries leave empty (an id other than -1, texts shared through
    // talInternText), held apart: one null pointer for an entry read from a book.
    struct Rare {
        long id = -1;
        const wxString* counterpartAccount = &talEmptyText();
        const wxString* costDriver = &talEmptyText();
        const wxString* lettrage = &talEmptyText();
        const wxString* targetJournal = &talEmptyText();
        const wxString* dateText = &talEmptyText();
    };
    class RareHolder {
    public:
        RareHolder() = default;
        RareHolder(const RareHolder& other) : m_rare(other.m_rare ? std::make_unique<Rare>(*other.m_rare) : nullptr) {}
        RareHolder& operator=(const RareHolder& other)
        {
            if (this != &other)
                m_rare = other.m_rare ? std::make_unique<Rare>(*other.m_rare) : nullptr;
            return *this;
        }
        const Rare& get() const
        {
            static const Rare* const none = new Rare;
            return m_rare ? *m_rare : *none;
        }
        Rare& edit()
        {
            if (!m_rare)
                m_rare = std::make_unique<Rare>();
            return *m_rare;
        }
        // An empty text on an entry without the others takes no memory.
        void set(const wxString* Rare::*field, const wxString& text)
        {
            if (m_rare || !text.empty())
                edit().*field = &talInternText(text);
        }

    private:
        std::unique_ptr<Rare> m_rare;
    };
    RareHolder m_rare;
    talKeptXml m_kept;
};

using talArticleObjContainer = talObjContainer<talArticle>;
// Non-owning: every entry gathered for posting, for instance.
using talArticleArray = std::vector<talArticle*>;

// Sorts by value date, then record date, earlier first (an unset date before
// every set one); the order of entries equal on both dates is not defined.
void sortArticles(talArticleArray& entries);

// The one path by which a deleted entry leaves the journal editor: clears
// talCurrentArticle when it points at the entry (its lines clear talCurrentMvt
// as they are deleted with it) and tells the entry watchers (talEntryWatcher.h).
void talForgetSelection(const talArticle& article);

// "Déséquilibre au <date> - <description>" (message level) for an entry that
// does not balance, once while it stays so: the postings and page rebuilds that
// meet it again do not repeat it. talToldBalanced: the entry balances again (it
// is told anew if it stops balancing later).
void talTellImbalance(const talArticle& entry);
void talToldBalanced(const talArticle& entry);

// The journal editor's own copy buffer (not the system clipboard).
extern talArticle talCopiedArticle;
// Puts talCopiedArticle back to an empty new entry (tests, after talResetProgramState).
void talResetCopiedArticle();

// What « Contre-passer » names its reversal: « Annulation : » and the reference.
wxString talReversalDescription(const wxString& storedReference);
// An entry as « Contre-passer » makes a reversal: described « Annulation : »
// followed by its own reference.
bool talIsReversal(const talArticle& entry);
// Whether reversal is a reversal of entry: a reversal (talIsReversal) of the same
// reference, another entry, whose lines are entry's in the same order, each on the
// same account and side with its amount negated exactly. Neither entry is deleted.
bool talReverses(const talArticle& reversal, const talArticle& entry);
