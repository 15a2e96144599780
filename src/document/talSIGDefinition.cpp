/*
 * Locates the closing definition in the configuration XML, reads its articles with their result
 * account, description and solde prefixes, and recognises the entries the program wrote from them.
 * talFindSIGDefinition feeds talReadSIGDefinition, whose articles talIsProgramClosing checks an
 * entry against, accepting the balancing accounts resultAccount gives.
 */
#include "document/talSIGDefinition.h"

#include <wx/xml/xml.h>

#include "document/talArticle.h"
#include "document/talSIGArticle.h"

namespace {

bool isElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

}  // namespace

wxXmlNode* talFindSIGDefinition(const wxXmlDocument& conf, const wxString& modelCode)
{
    wxXmlNode* definition = nullptr;
    // A document that failed to load, or has no root, yields null without being walked.
    const wxXmlNode* root = conf.IsOk() ? conf.GetRoot() : nullptr;
    for (const wxXmlNode* section = root ? root->GetChildren() : nullptr; section; section = section->GetNext()) {
        if (section->GetType() != wxXML_ELEMENT_NODE || section->GetName() != modelCode)
            continue;
        // There is no break, so each later "sig" replaces the earlier one, even one in a later
        // section of the same name.
        for (wxXmlNode* child = section->GetChildren(); child; child = child->GetNext())
            if (isElement(child, "sig"))
                definition = child;
    }
    return definition;
}

std::vector<talSIGDefinitionArticle> talReadSIGDefinition(const wxXmlNode* definition,
                                                          const std::function<void(talSIGDefinitionFault)>& tell)
{
    // Reporting is optional: with an empty tell the faults are passed over and reading goes on.
    const auto fault = [&tell](talSIGDefinitionFault what) {
        if (tell)
            tell(what);
    };
    std::vector<talSIGDefinitionArticle> articles;
    for (const wxXmlNode* article = definition ? definition->GetChildren() : nullptr; article;
         article = article->GetNext()) {
        if (!isElement(article, "article"))
            continue;
        talSIGDefinitionArticle read;
        if (!article->GetAttribute("num", &read.number))
            fault(talSIGDefinitionFault::noNumber);
        if (!article->GetAttribute("ref", &read.description))
            fault(talSIGDefinitionFault::noReference);
        for (const wxXmlNode* solde = article->GetChildren(); solde; solde = solde->GetNext()) {
            if (!isElement(solde, "solde"))
                continue;
            wxString prefix;
            if (solde->GetAttribute("num", &prefix))
                read.prefixes.Add(prefix);
            else
                fault(talSIGDefinitionFault::noPrefix);
        }
        // An article is kept even when num or ref is missing, with that text left empty.
        articles.push_back(read);
    }
    return articles;
}

bool talIsProgramClosing(const talArticle& entry, const std::vector<talSIGDefinitionArticle>& definition)
{
    // An entry with a reference, or without lines, is never taken for a closing.
    if (!entry.getReference().empty() || !entry.hasMouvement())
        return false;
    // The article whose closing it would be: the one it is described after.
    const wxString& description = entry.getDescription();
    for (const talSIGDefinitionArticle& article : definition) {
        if (article.description != description)
            continue;
        const auto closes = [&article](const wxString& number) {
            // An empty account number never counts as closed, and empty prefixes are skipped so
            // they cannot match every account.
            if (number.empty())
                return false;
            if (!article.number.empty()
                && (number == talSIGArticle::resultAccount(article.number, true)
                    || number == talSIGArticle::resultAccount(article.number, false)))
                return true;
            for (const wxString& prefix : article.prefixes)
                if (!prefix.empty() && number.StartsWith(prefix))
                    return true;
            return false;
        };
        // Every line must close under the same article. For an article "13" with prefix "6", lines
        // on 601 and 139 pass and a line on 411 fails, but a later article with the same
        // description may still accept the entry.
        bool all = true;
        for (const auto& line : entry.getMouvements())
            all = all && closes(line->number());
        if (all)
            return true;
    }
    return false;
}

// Where a closing's balancing line goes; beside the rule that recognises the
// program's closings, which reads it.
wxString talSIGArticle::resultAccount(const wxString& number, bool debit)
{
    // Only "13" gets distinct accounts: a debit goes to "139" and a credit to "131". Any other
    // number is its own balancing account.
    if (number == "13")
        return debit ? "139" : "131";
    return number;
}
