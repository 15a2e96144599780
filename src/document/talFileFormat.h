// The open document's data: its XML tree (the DOM every part edits), the entries
// of its journals (kept beside the tree, see talJrnData), the accounting system's
// configuration document and the file name. Display-free; talDocument owns one.
//
// Opening parses the container's text once (talDocumentReader): entries go
// straight into the journals' talJrnData, the rest becomes the DOM. Saving writes
// the DOM with each journal's entries in place (talDocumentWriter) into the
// container the path names, atomically (talContainers); an archive is written in
// pieces on every processor there is (talDocumentWriter::Pieces, talDeflatePieces).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "document/talContainers.h"
#include "document/talDocumentReader.h"
#include "document/talJrnData.h"

// What a save does when the file it would replace is no longer the one the
// document was read from or last written to (another program, or another window
// of this one, saved there since).
enum class talChangedFile {
    refuse,      // nothing is written; told (batch work, and until the user agrees)
    overwrite,   // the user agreed to replace it
};

class talFileFormat {
public:
    using Journals = std::vector<std::unique_ptr<talJrnData>>;

    talFileFormat() = default;
    talFileFormat(const talFileFormat&) = delete;
    talFileFormat& operator=(const talFileFormat&) = delete;

    wxXmlDocument& getXmlDoc() { return m_xmlDoc; }
    const wxXmlDocument& getXmlDoc() const { return m_xmlDoc; }
    // The configuration document (conf.xml) of the current accounting system.
    wxXmlDocument& getFunc() { return m_func; }
    // Parses the XML text into the tree and the journals; false (logged) when it is not XML.
    bool setXmlDoc(const wxString& text);
    bool setXmlBytes(const char* data, std::size_t size);
    // The same on a text the reader may overwrite (parsed in place); reread puts
    // it back as it was, should the careful route have to read it again.
    bool setXmlText(talTextBuffer& text, const talDocumentReader::Reread& reread, talGrowingText* growing = nullptr);
    void setFileName(const wxString& name) { m_fileName = name; }
    const wxString& getFileName() const { return m_fileName; }
    // Loads davove-res/<system folder>/conf.xml of the resource folder into getFunc().
    bool loadConfig();

    // Reads the container the path names ("talx", else "tal") and parses its text;
    // the file name becomes the path when the container gave a text. False when no
    // document came out (a path of neither kind is reported, and so is a book
    // too large for the memory the process may use: the document stays empty).
    bool openFile(const wxString& path);
    // Writes the document into the container the path names; false (logged) on any failure.
    bool saveFile(const wxString& path, talChangedFile changed = talChangedFile::refuse) const;
    // The same with the document's text already made (getXmlBuffer).
    bool saveText(const talTextBuffer& text, const wxString& path,
                  talChangedFile changed = talChangedFile::refuse) const;
    // True when the path names the file the document was last read from or
    // written to, and that file changed on the disk since (talFileChangedSince).
    bool changedOnDisk(const wxString& path) const;
    // The document's XML text as UTF-8 bytes, exactly as saving writes it, into
    // a buffer; false when memory ran out.
    bool getXmlBuffer(talTextBuffer& out) const;
    // The length of the last text read or written, in bytes.
    std::size_t textSize() const { return m_lastTextSize; }

    // The journals' entries, one talJrnData per "journal_auxiliaire" element read.
    const Journals& getJournals() const { return m_journals; }
    // The entries of a journal element, or null.
    talJrnData* getJournalData(const wxXmlNode* journalNode) const;
    // The same, made (empty) when the element has none yet: a journal added to the tree.
    talJrnData& retrieveJournalData(wxXmlNode* journalNode);
    // The data of a journal element that has none yet (a journal just made).
    talJrnData& addJournalData(wxXmlNode* journalNode);
    // Forgets a journal's entries (a journal the user deleted); false when unknown.
    bool removeJournalData(const talJrnData* journal);
    // True when older versioned entries were brought to the current form while
    // reading: the document then differs from its file and counts as modified.
    bool entriesWereRepaired() const { return m_entriesRepaired; }

private:
    // openFile's reading, which may run out of memory.
    bool readFile(const wxString& path);
    // Tells and gives true when a save to the path would replace a file that changed.
    bool refusesChangedFile(const wxString& path) const;
    // Writes the file through `write`, given where the stamp of the file written
    // goes and the check the save must pass before replacing a file; the stamp
    // is kept when it says it was written.
    using Store = std::function<bool(talFileStamp* written, const talReplaceCheck& mayReplace)>;
    bool store(const wxString& path, talChangedFile changed, const Store& write) const;

    wxXmlDocument m_xmlDoc;
    wxXmlDocument m_func;
    wxString m_fileName;
    Journals m_journals;
    bool m_entriesRepaired = false;
    // Size of the last text read or written: the next one is about as long.
    mutable std::size_t m_lastTextSize = 0;
    // The file last read or written, as it was then.
    mutable wxString m_stampPath;
    mutable talFileStamp m_stamp;
};
