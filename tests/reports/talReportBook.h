// A book for the report tests: a document read as the program reads it, its
// entries posted for a working period as the journal list posts them.
#pragma once

#include <memory>

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talWorkingPeriod.h"
#include "talBookBytes.h"

class talReportBook {
public:
    // Reads a plain XML document, or a .talx container.
    bool open(const wxString& path)
    {
        std::string bytes;
        if (path.EndsWith(".talx")) {
            if (!talReadTalxBytes(path, bytes))
                return false;
        } else {
            wxFFile file(path, "rb");
            if (!file.IsOpened())
                return false;
            bytes.resize(static_cast<std::size_t>(file.Length()));
            if (file.Read(bytes.data(), bytes.size()) != bytes.size())
                return false;
        }
        m_fso = std::make_unique<talFileFormat>();
        if (!m_fso->setXmlBytes(bytes.data(), bytes.size()))
            return false;
        wxXmlNode* exercice = m_fso->getXmlDoc().GetRoot()->GetChildren();
        talTheEnterpriseName = exercice->GetAttribute("designation_entreprise");
        talTheEnterpriseAddress = exercice->GetAttribute("addresse");
        talTheEnterpriseID = exercice->GetAttribute("numero_identification");
        talPrecisionDecimale = 2;
        m_chart = child(exercice, "plan_comptable");
        m_balances = child(exercice, "balances");
        m_ledger = std::make_unique<talGrandLivreData>();
        m_ledger->setNodes(m_chart, m_balances);
        return true;
    }

    // The working period, its fiscal years from the opening balance's date, and
    // a posting run: reset, every entry in value-date order, endProcessing.
    void post(const wxDateTime& start, const wxDateTime& limit)
    {
        m_ledger->reset();
        talUserStartDate = start;
        talUserLimitDate = limit;
        talComputeExoYears(talUserLimitDate, m_ledger->getBalanceDate());
        talArticleArray entries;
        for (const auto& journal : m_fso->getJournals()) {
            journal->purge();
            journal->collect(entries, false);
        }
        sortArticles(entries);
        m_ledger->reset();
        bool balanced = true;
        bool described = true;
        for (talArticle* entry : entries)
            m_ledger->proceed(*entry, balanced, described);
        m_ledger->endProcessing(wxString());
    }

    talGrandLivreData& ledger() { return *m_ledger; }
    wxXmlNode* chart() const { return m_chart; }
    talFileFormat& data() { return *m_fso; }

private:
    static wxXmlNode* child(wxXmlNode* node, const char* name)
    {
        for (wxXmlNode* c = node ? node->GetChildren() : nullptr; c; c = c->GetNext())
            if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == name)
                return c;
        return nullptr;
    }

    std::unique_ptr<talFileFormat> m_fso;
    std::unique_ptr<talGrandLivreData> m_ledger;
    wxXmlNode* m_chart = nullptr;
    wxXmlNode* m_balances = nullptr;
};
