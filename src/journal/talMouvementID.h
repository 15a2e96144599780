// Line rows of the entry table: one per line of an entry, under its date row.
#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

#include "journal/talArticleModelBase.h"

class talArticle;
class talMouvement;

// Gives the chart title of an account (the journal page asks the main window).
class talAccountNamer {
public:
    virtual wxString accountName(const wxString& number) const = 0;

protected:
    ~talAccountNamer() = default;
};

// The part of a line row that refers to its line and entry (neither owned).
class talMouvementData : public wxClientData {
public:
    talMouvementData(talMouvement* line, talArticle* article, const talAccountNamer* namer, bool balanced)
        : m_line(line), m_article(article), m_namer(namer), m_balanced(balanced)
    {
    }

    talMouvement* getMouvement() const { return m_line; }
    talArticle* getArticle() const { return m_article; }
    // The line's label, or when it has none the chart title of its account.
    wxString getLabel() const;
    // As the entry's date row: whether the entry balanced when its rows were built
    // or last edited.
    bool equilibre() const;
    void setBalanced(bool balanced) { m_balanced = balanced; }
    wxString getNumber() const;

private:
    talMouvement* m_line;
    talArticle* m_article;
    const talAccountNamer* m_namer;
    bool m_balanced;
};

class talMouvementID : public talArticleModelBase, public talMouvementData {
public:
    talMouvementID(talArticleModelBase* parent, talMouvement* line, talArticle* article,
                   const talAccountNamer* namer, bool balanced)
        : talArticleModelBase(parent), talMouvementData(line, article, namer, balanced)
    {
    }

    bool IsContainer() const override { return false; }
    bool isMouvementLine() const override { return true; }
    bool isFirstLine() const override { return false; }
    bool partieDouble() const override { return equilibre(); }
    wxString getLabel() const override { return talMouvementData::getLabel(); }
    void update() {}

    // The account in its side's column, else empty.
    wxString getDNum() const;
    wxString getCNum() const;
    // The amount in the current locale (talCToCurrentLocale) in its side's column, else empty.
    wxString getDVal() const;
    wxString getCVal() const;
};
