// Entry rows of the entry table: the date row (content type 0), a container
// whose children are the entry's line rows and its description row, and the
// description row (content type 3).
#pragma once

#include <cstddef>

#include <wx/clntdata.h>
#include <wx/string.h>

#include "journal/talArticleModelBase.h"

class talArticle;

enum talArticleContentType { TAL_CONTENT_DATE = 0, TAL_CONTENT_REFERENCE = 3 };

// The part of an entry row that refers to its entry (not owned: the page owns it).
class talArticleData : public wxClientData {
public:
    talArticleData(talArticle* article, talArticleContentType type) : m_article(article), m_type(type) {}

    talArticle* getArticle() const { return m_article; }
    talArticleContentType getContentType() const { return m_type; }
    // A date row of an expanded entry: dashes, the value date ("%x") and dashes;
    // of a collapsed entry: the value date, then the description; the description
    // row: the entry's description.
    wxString getLabel(bool expanded) const;
    // What a collapsed date row shows before the description (empty on other rows).
    wxString collapsedDatePrefix() const;
    void setExpanded(bool expanded);
    // Whether the entry balanced when its rows were built (exactly, talIsBalancedSum).
    bool equilibre() const;
    void setBalanced(bool balanced) { m_balanced = balanced; }

    // Dashes on each side of an expanded date row's date: (display width / 2) / 10.
    // The journal page sets it from the primary display; 96 suits 1920 pixels.
    static void setDisplayWidth(int pixels);

private:
    talArticle* m_article;
    talArticleContentType m_type;
    bool m_balanced = true;
};

class talArticleID : public talArticleModelBase, public talArticleData {
public:
    talArticleID(talArticleModelBase* parent, talArticle* article, talArticleContentType type)
        : talArticleModelBase(parent), talArticleData(article, type)
    {
    }

    // Both set the row's flag and the entry's.
    void expand() override;
    void collapse() override;
    bool IsContainer() const override { return getContentType() == TAL_CONTENT_DATE; }
    bool isDateLine() const override { return getContentType() == TAL_CONTENT_DATE; }
    bool isReferenceLine() const override { return getContentType() == TAL_CONTENT_REFERENCE; }
    bool isFirstLine() const override { return false; }
    bool partieDouble() const override { return equilibre(); }
    // The label follows the entry's flag, the amount cells the row's own flag.
    wxString getLabel() const override { return talArticleData::getLabel(isEntryExpanded()); }
    // The entry's expanded flag (saved with the entry), not the row's.
    bool isEntryExpanded() const;
    void update() {}

    // Totals of a date row: the signed sums by side, and whether a side has a
    // line with an amount text. The texts are formatted when first shown.
    void setTotals(double debitSum, bool hasDebit, double creditSum, bool hasCredit);
    const wxString& totalDebit();
    const wxString& totalCredit();

    // Whether the line and description rows exist yet (they are made on demand).
    bool childrenBuilt() const { return m_childrenBuilt; }
    void setChildrenBuilt() { m_childrenBuilt = true; }
    // A date row's place among the date rows (kept by talArticleRows).
    std::size_t getPosition() const { return m_position; }
    void setPosition(std::size_t position) { m_position = position; }

private:
    void formatTotals();

    double m_debitSum = 0.0;
    double m_creditSum = 0.0;
    bool m_hasDebit = false;
    bool m_hasCredit = false;
    bool m_totalsFormatted = false;
    bool m_childrenBuilt = false;
    std::size_t m_position = 0;
    wxString m_totalDebit;
    wxString m_totalCredit;
};
