// The base of the report pages: one web view in the page area showing an HTML
// template of davove-res, its markers translated and its placeholders filled
// with the period, the enterprise and the page's data, served from the
// in-memory file system under the template's name.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>
#include <wx/webview.h>

#include "page/talPageBase.h"

class talDocument;
class talReportHost;
class wxWindow;
class wxXmlNode;

class talReportBase : public talPageBase {
public:
    // The forecast flag and the second flag have no effect here; the derived
    // pages pass their template name ("gl.xml", ...) and the default engine.
    talReportBase(wxWindow* parent, bool forecast, const wxString& templateName, bool second = false,
                  const wxString& backend = wxWebViewBackendDefault);
    virtual ~talReportBase();

    // Reads the template, translates its markers, fills it and shows it.
    virtual bool loadTemplate();
    // The page's data for the search filter; a new element the caller owns, or null.
    virtual wxXmlNode* generate(wxString filter);
    // Loads the address in the web view.
    virtual void refresh(const wxString& url);
    // The web view is loading: from the moment a load is asked for until it has
    // finished or failed, as the web engine itself tells.
    bool isLoading() const;

    // Fills the content and publishes it under the template name.
    virtual void saveReport();
    // The selected statement sheets, each filled.
    wxString getContent();
    void replace(const wxString& key, const wxString& value);
    void reloadMemoryRessource(const wxString& dir, const wxString& name, const wxString& mimeType);

    // The page's own moves and zoom, in its web view: left and right, up and
    // down by a line, the previous and the next screen (« prec », « suiv »).
    void mooveLeft() override;
    void mooveRight() override;
    void zoom(bool in) override;
    void go(bool up) override;
    void goPS(const wxString& direction) override;
    void print(bool toPdf) override;
    void printPreview() override;
    void onDelete() override;
    void onCut() override;
    void onCopy() override;
    void onPaste() override;
    void onSource() override;
    void onDateChanged() override;
    void onStartDateChanged() override;

    wxWebView* getWebView() const { return m_webView; }
    void setSelections(const wxArrayInt& selections) { m_selections = selections; }
    wxArrayInt getSelections() const { return m_selections; }
    void setDisplayLargeTitle(bool value) { m_displayLargeTitle = value; }
    bool shouldDisplayLargeTitle() const { return m_displayLargeTitle; }
    void setEnableEdition(bool value) { m_enableEdition = value; }
    bool shouldEnableEdition() const { return m_enableEdition; }
    void setOutputMode(int mode) { m_outputMode = mode; }
    int getOutputMode() const { return m_outputMode; }
    const wxString& getTemplateName() const { return m_templateName; }
    const wxString& getContentText() const { return m_content; }
    void setDocument(talDocument* document) { m_document = document; }

protected:
    // The main window the page is shown in, or null.
    talReportHost* host() const;
    // A new period: every journal posted again, then the page reloaded.
    void repostAndReload();

    wxString m_backend;
    wxWebView* m_webView = nullptr;
    wxArrayInt m_selections;
    bool m_displayLargeTitle = false;
    bool m_enableEdition = false;
    int m_outputMode = 0;
    wxString m_content;
    wxString m_templateName;
    talDocument* m_document = nullptr;
};
