/*
 * Gives a journal page its names, its SIG test and its save element. Reserved names are matched
 * the way a reader sees them (blanks collapsed, case ignored), older SIG names are matched
 * exactly, and the SIG journal itself is known only by its element's special_type mark. regularize
 * purges the data before collecting from it.
 */
#include "document/talJournalPage.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talTranslate.h"
#include "document/talEntryImport.h"
#include "document/talJrnData.h"

wxString talJournalPage::getStoredName() const { return getData().getName(); }

void talJournalPage::setName(const wxString& name) { getData().setName(name); }

wxString talJournalPage::getName() const { return talXTranslate(getStoredName()); }

bool talJournalPage::isSIGName(const wxString& storedName)
{
    // Exact and case-sensitive: " SIG" or "sig" does not match here, though reservedJournalOf
    // treats both as reserved.
    return storedName == wxS("SIG") || storedName == wxS("Journal des Soldes Significatifs de Gestion");
}

bool talJournalPage::isClosingJournal(const wxXmlNode* journal)
{
    // A null element, or one without special_type, reads as an empty mark, so neither is the
    // closing journal.
    return journal && journal->GetAttribute("special_type", wxString()) == "sig";
}

bool talJournalPage::isSpecial() const { return isClosingJournal(getData().getNode()); }

namespace {

bool isBlank(wxUniChar c)
{
    const wxUniChar::value_type v = c.GetValue();
    // Besides the ASCII space and tab, several Unicode space characters count as blanks, among
    // them the no-break ones.
    return v == ' ' || v == '\t' || v == 0x00A0 || v == 0x202F || v == 0x2007 || (v >= 0x2008 && v <= 0x200A);
}

// The name as it reads: blanks of every kind, however many in a row, one blank; none at either end.
wxString collapsedBlanks(const wxString& name)
{
    wxString out;
    bool blank = false;
    for (const wxUniChar c : name) {
        if (isBlank(c)) {
            // A blank only arms a separator once something has been kept, so leading blanks vanish
            // and trailing ones arm it with nothing after to write it: " a  b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace

const char* const talJournalPage::closingUsersJournal = "SIG (écritures saisies)";

talJournalPage::Reserved talJournalPage::reservedJournalOf(const wxString& name)
{
    // "journal des  imports" is the imports journal's name as a reader sees it.
    const wxString read = collapsedBlanks(name);
    const auto is = [&read](const wxString& kept) { return read.CmpNoCase(kept) == 0; };
    if (is("SIG") || is("Journal des Soldes Significatifs de Gestion"))
        return Reserved::closing;
    if (is(wxString::FromUTF8(talImportJournal)))
        return Reserved::imports;
    return Reserved::none;
}

wxString talJournalPage::closingJournalRefusal()
{
    return wxString::FromUTF8("Le journal des soldes significatifs de gestion ne tient que les écritures de clôture "
                              "que le programme écrit («\u00A0Écrire les SIG\u00A0») : il ne prend pas vos "
                              "écritures. Saisissez-les ou collez-les dans un autre journal.");
}

wxString talJournalPage::reservedNameRefusal(const wxString& name)
{
    // Trimmed only to quote the name back in the message; the check itself runs on the raw name
    // through reservedJournalOf.
    const wxString typed = wxString(name).Trim().Trim(false);
    wxString keptFor;
    switch (reservedJournalOf(name)) {
    case Reserved::closing: keptFor = "au journal des soldes significatifs de gestion, que le programme tient"; break;
    case Reserved::imports: keptFor = wxString::FromUTF8("au journal des écritures importées sans journal"); break;
    case Reserved::none: return wxString();
    }
    return wxString::FromUTF8("Le nom «\u00A0") + typed + wxString::FromUTF8("\u00A0» est réservé ") + keptFor
           + ". Veuillez choisir un autre nom.";
}

void talJournalPage::regularize(talArticleArray& entries, const wxString& /*filter*/)
{
    talJrnData& data = getData();
    // Purging first removes deleted and lineless entries from the journal's own data, not only
    // from the array handed to posting.
    data.purge();
    data.collect(entries, isSpecial());
}

bool talJournalPage::insertArticle(const talArticle& article, bool rebuild, const wxString& searchText)
{
    // No copy is made of an entry without lines; the null then reaches adoptArticle, which adds
    // nothing but still rebuilds when asked.
    return adoptArticle(article.hasMouvement() ? std::make_unique<talArticle>(article) : nullptr, rebuild,
                        searchText);
}

bool talJournalPage::adoptArticle(std::unique_ptr<talArticle> article, bool rebuild, const wxString& searchText)
{
    // Tested again here because callers may hand over their own entry without going through
    // insertArticle.
    if (article && article->hasMouvement())
        getData().getArticles().adopt(std::move(article));
    if (rebuild)
        init(searchText);
    return true;
}

bool talJournalPage::clear()
{
    getData().clear();
    return true;
}

wxXmlNode* talJournalPage::getXmlNode() const
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "journal_auxiliaire");
    const wxXmlNode* current = getData().getNode();
    const auto value = [current](const char* name, const wxString& otherwise) {
        return current ? current->GetAttribute(name, otherwise) : otherwise;
    };
    node->AddAttribute("budget", isBudget() ? "true" : "false");
    node->AddAttribute("id", value("id", wxString()));
    // The fixed attributes go in first, so the copying loop below skips the old element's values
    // for them: deleted is always written false, and nom and budget come from the page.
    node->AddAttribute("deleted", "false");
    node->AddAttribute("nom", getStoredName());
    node->AddAttribute("special_type", value("special_type", wxString()));
    // Whatever else the journal's element carries is kept as it stands.
    for (const wxXmlAttribute* attribute = current ? current->GetAttributes() : nullptr; attribute;
         attribute = attribute->GetNext())
        if (!node->HasAttribute(attribute->GetName()))
            node->AddAttribute(attribute->GetName(), attribute->GetValue());
    return node;
}
