// The report data written as the text a page embeds: exactly the text
// talReportDataText (the toolkit's XML writer, indent step 2, without the
// declaration) gives, but as UTF-8 bytes written in one pass. A large ledger's
// data is some 20 MB of XML: the toolkit's writer takes seconds on it.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxXmlNode;

// Where report data goes, element by element: an element's attributes come
// before its children.
class talReportDataSink {
public:
    virtual ~talReportDataSink() = default;
    virtual void open(const wxString& name) = 0;
    virtual void attribute(const wxString& name, const wxString& value) = 0;
    virtual void close() = 0;
};

// Builds the element tree; release() gives its root, owned by the caller.
class talReportDataTree : public talReportDataSink {
public:
    ~talReportDataTree() override;
    void open(const wxString& name) override;
    void attribute(const wxString& name, const wxString& value) override;
    void close() override;
    wxXmlNode* release();

private:
    struct Open {
        wxXmlNode* node;
        wxXmlNode* lastChild;
    };
    wxXmlNode* m_root = nullptr;
    std::vector<Open> m_open;
};

// Writes the text (UTF-8, the toolkit's escapes, two blanks per level) to out.
class talReportDataWriter : public talReportDataSink {
public:
    explicit talReportDataWriter(std::string& out) : m_out(out) {}
    void open(const wxString& name) override;
    void attribute(const wxString& name, const wxString& value) override;
    void close() override;

private:
    struct Open {
        wxString name;
        bool hasChildren;
    };
    std::string& m_out;
    std::vector<Open> m_open;
};

// Appends the element and its children, as talReportDataWriter writes them, to
// out. Elements and attributes only: the report data holds no text nodes.
void talAppendReportData(const wxXmlNode* element, std::string& out);
