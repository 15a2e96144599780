// What the chart commands, the chart setup and the opening-balance editor need of
// the main window, given by talFrame: its document, its controller's ledger and
// journal list, its questions and progress windows.
#pragma once

#include "chart/talChartHost.h"

class talFrame;

class talFrameChartHost : public talChartHost {
public:
    explicit talFrameChartHost(talFrame& frame) : m_frame(frame) {}

    wxXmlNode* getAccountPlan() override;
    wxXmlNode* getBalancesNode() override;
    talFileFormat* getDocumentData() override;
    void theDocumentIsModified() override;
    int askYesNoCancel(const wxString& caption, const wxString& message) override;
    bool askYesNo(const wxString& caption, const wxString& message) override;
    bool askSubAccounts(const wxString& caption, const wxString& head, const wxString& ask,
                        std::vector<talSubAccountChoice>& choices) override;
    void showSummary(const wxString& caption, const wxString& text) override;
    std::unique_ptr<talProgress> startProgress(const wxString& title, const wxString& message, int range) override;
    void readOpeningBalance(bool forecast, wxStringToStringHashMap& debit, wxStringToStringHashMap& credit,
                            wxDateTime& date) override;
    void saveBalance(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast) override;
    bool insertImportedEntry(const talArticle& entry) override;
    void postAllJournals() override;

private:
    talFrame& m_frame;
};
