// Entries and small ledgers written in the tests themselves, and statement rules
// given as text. A Book's opening balance is dated 31 December 2023 unless said
// otherwise and the working period ends on 31 December 2024: two fiscal years
// (2024 and 2023), the opening balance being the previous year's closing.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talArticle.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talWorkingPeriod.h"
#include "reports/talReferenceManager.h"

namespace talLedgerKit {

inline wxDateTime day(int d, wxDateTime::Month m, int y, int hour = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y, static_cast<wxDateTime::wxDateTime_t>(hour));
}

struct Line {
    talMouvementType side;
    const char* account;
    const char* amount;
};

constexpr talMouvementType D = TAL_MVT_DEBIT;
constexpr talMouvementType C = TAL_MVT_CREDIT;

// An entry of journal "J" whose value and record dates are the date.
inline std::unique_ptr<talArticle> entry(const wxDateTime& date, const char* description,
                                         std::initializer_list<Line> lines)
{
    auto e = std::make_unique<talArticle>(-1, "J", "", "");
    e->setValueDate(date);
    e->setRecordDate(date);
    e->setDescription(wxString::FromUTF8(description));
    for (const Line& l : lines)
        e->add(talMouvement(-1, l.side, l.account, l.amount, "", "", "", wxArrayString(), wxDateTime()));
    return e;
}

inline std::unique_ptr<wxXmlDocument> parse(const wxString& text)
{
    auto doc = std::make_unique<wxXmlDocument>();
    wxStringInputStream in(text);
    doc->Load(in);
    return doc;
}

class Book {
public:
    // opening: the "debit"/"credit" children of the realised balance element.
    explicit Book(const char* opening = "", const char* balanceDate = "2023-12-31 00:00:00:000")
        : m_balances(parse(wxString::Format("<balances><balance date=\"%s\" realisation=\"true\">%s</balance></balances>",
                                            balanceDate, wxString::FromUTF8(opening))))
    {
        talPrecisionDecimale = 2;
    }

    Book& entry(const wxDateTime& date, std::initializer_list<Line> lines, const char* description = "Ecriture")
    {
        m_entries.push_back(talLedgerKit::entry(date, description, lines));
        return *this;
    }
    // An entry made by the caller.
    Book& add(std::unique_ptr<talArticle> entry)
    {
        m_entries.push_back(std::move(entry));
        return *this;
    }

    // The main window's order: a reset reads the balance date, the fiscal years
    // follow from it and the limit, then a posting run.
    void post(const wxDateTime& limit = day(31, wxDateTime::Dec, 2024))
    {
        m_ledger.setNodes(nullptr, m_balances->GetRoot());
        m_ledger.reset();
        talUserStartDate = day(1, wxDateTime::Jan, limit.GetYear());
        talUserLimitDate = limit;
        talComputeExoYears(talUserLimitDate, m_ledger.getBalanceDate());
        talArticleArray sorted;
        for (auto& e : m_entries)
            sorted.push_back(e.get());
        sortArticles(sorted);
        m_ledger.reset();
        bool balanced = true;
        bool described = true;
        for (talArticle* e : sorted)
            m_ledger.proceed(*e, balanced, described);
        m_ledger.endProcessing(wxString());
    }

    talGrandLivreData& ledger() { return m_ledger; }

private:
    std::unique_ptr<wxXmlDocument> m_balances;
    std::vector<std::unique_ptr<talArticle>> m_entries;
    talGrandLivreData m_ledger;
};

// The rules of a model named TEST, the current system's model.
class Rules {
public:
    // body: the children of the model's section ("<references>...</references>...").
    explicit Rules(const wxString& body)
    {
        talCurrentSystem = talSystem("PLAN", "TEST");
        wxStringInputStream in("<configuration><TEST>" + body + "</TEST></configuration>");
        m_fso.getFunc().Load(in);
    }
    talFileFormat& fso() { return m_fso; }

private:
    talFileFormat m_fso;
};

// The four annex sections, empty, for rules that test the statement lines alone.
inline wxString emptyAnnexes()
{
    return "<immobilisations/><amortissements/><provisions/><pmvalues/>";
}

}  // namespace talLedgerKit
