/*
 * Reads a document from a tal or talx container into an XML tree plus one talJrnData per journal,
 * and writes both back into either kind of container. openFile wraps readFile so that a
 * std::bad_alloc empties every member read so far and leaves no document; saveFile likewise turns
 * it into a logged failure. readFile records the file's stamp and normalized path, store refreshes
 * them after each successful write, and changedOnDisk compares against them, so a save in
 * talChangedFile::refuse mode stops when the file changed since. m_lastTextSize, updated by reads
 * and writes, sizes the next text buffer.
 */
#include "document/talFileFormat.h"

#include <new>

#include <wx/filename.h>
#include <wx/log.h>

#include "core/talGlobals.h"
#include "document/talContainers.h"
#include "document/talDocumentReader.h"
#include "document/talDocumentWriter.h"

bool talFileFormat::setXmlDoc(const wxString& text)
{
    // The std::string holds the UTF-8 bytes until parsing returns, so both entry points share
    // setXmlBytes.
    const std::string bytes = text.utf8_string();
    return setXmlBytes(bytes.data(), bytes.size());
}

bool talFileFormat::setXmlBytes(const char* data, std::size_t size)
{
    // One pass fills the tree, the journals' entries and the repaired flag together.
    return talDocumentReader::parse(data, size, m_xmlDoc, m_journals, m_entriesRepaired);
}

bool talFileFormat::setXmlText(talTextBuffer& text, const talDocumentReader::Reread& reread,
                               talGrowingText* growing)
{
    return talDocumentReader::parseText(text, reread, m_xmlDoc, m_journals, m_entriesRepaired, growing);
}

bool talFileFormat::loadConfig()
{
    const wxString sep = wxFileName::GetPathSeparator();
    // The system's template folder is joined to "conf.xml" as it stands, with no separator put
    // between them.
    const wxString path = talResourceDir() + sep + "davove-res" + sep + talCurrentSystem.getTemplateDir() + "conf.xml";
    bool ok = false;
    if (wxFileName::FileExists(path)) {
        // wxLogNull silences wx's own messages while loading; the single message below reports the
        // failure.
        wxLogNull quiet;   // the message below says it all
        ok = m_func.Load(path);
    }
    if (!ok) {
        // A missing or unreadable file leaves getFunc() an empty document, whose IsOk() is false.
        m_func = wxXmlDocument();
        wxLogMessage("%s", wxString::FromUTF8("Erreur n°767d Fichier de configuration: ") + path);
    }
    return ok;
}

namespace {

// A path as the file system finds it, for telling two spellings of one file.
wxString fullPath(const wxString& path)
{
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetFullPath();
}

}  // namespace

bool talFileFormat::openFile(const wxString& path)
{
    // Running out of memory refuses the book, not the program: what was read of
    // it is let go, and the file is not touched.
    try {
        return readFile(path);
    } catch (const std::bad_alloc&) {
    }
    // Every member readFile may have set is reset, so nothing of the partly read book outlives the
    // failure.
    m_journals.clear();
    m_xmlDoc = wxXmlDocument();
    m_fileName.clear();
    m_stampPath.clear();
    m_stamp = talFileStamp();
    m_entriesRepaired = false;
    m_lastTextSize = 0;
    wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été ouvert : la mémoire dont le programme dispose ne "
                                  "suffit pas pour le lire. Le fichier est inchangé ; fermez d'autres programmes, "
                                  "puis ouvrez-le à nouveau."),
               path);
    return false;
}

bool talFileFormat::readFile(const wxString& path)
{
    talTextBuffer text;
    talDocumentReader::Reread reread;
    // The stamp is cleared first, so a failed read cannot keep the stamp of a file read earlier.
    m_stamp = talFileStamp();
    m_stampPath = fullPath(path);
    switch (talContainerKindOf(path)) {
    case talContainerKind::Talx: {
        // A large archive is inflated while its text is read.
        std::unique_ptr<talTalxInflation> inflation;
        // When an inflation comes back, the archive is still being inflated and its text grows
        // while it is parsed.
        if (!talReadTalxText(path, text, talDocumentReader::longText, inflation, &m_stamp))
            return false;
        if (inflation) {
            m_lastTextSize = text.size();
            // Turns false when the careful route had to read the archive again and that read
            // failed; the file name is then left unset.
            bool readable = true;
            const bool ok = setXmlText(
                text,
                [&inflation, &readable, path](talTextBuffer& again) {
                    // The background inflation is stopped before the archive is read whole into
                    // the reader's buffer.
                    inflation->giveUp();
                    readable = talReadTalxText(path, again);
                    return readable;
                },
                &inflation->text());
            if (readable)
                m_fileName = path;
            return ok;
        }
        m_fileName = path;
        reread = [path](talTextBuffer& again) { return talReadTalxText(path, again); };
        break;
    }
    case talContainerKind::Tal:
        m_fileName = path;
        if (!talReadTalText(path, text, &m_stamp))
            return false;
        reread = [path](talTextBuffer& again) { return talReadTalText(path, again); };
        break;
    case talContainerKind::None:
        wxLogError(wxString::FromUTF8("E3746 Le fichier \"%s\" n'a pas été lu : son nom doit se terminer par tal "
                                      "ou talx."),
                   path);
        return false;
    }
    // The size read becomes the estimate for the next text written.
    m_lastTextSize = text.size();
    return setXmlText(text, reread);
}

bool talFileFormat::getXmlBuffer(talTextBuffer& out) const
{
    const talDocumentWriter::Journals journals = talDocumentWriter::byNode(m_journals);
    // Capacity is the last size plus one eighth: a last text of 8,000,000 bytes asks for
    // 9,000,000. A buffer already at least that large is reused as it is.
    if (out.capacity() < m_lastTextSize + m_lastTextSize / 8)
        out = talTextBuffer(m_lastTextSize + m_lastTextSize / 8);
    if (!talDocumentWriter::write(m_xmlDoc, journals, out))
        return false;
    // m_lastTextSize is mutable, so this const method keeps the new size for the next save.
    m_lastTextSize = out.size();
    return true;
}

bool talFileFormat::saveFile(const wxString& path, talChangedFile changed) const
{
    if (talContainerKindOf(path) == talContainerKind::None) {
        talLogNeitherContainer(path);
        return false;
    }
    if (!m_xmlDoc.IsOk()) {
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : aucun document n'est chargé."),
                   path);
        return false;
    }
    // Running out of memory fails the save, not the program: the file on the disk
    // is only replaced once the whole new one is written.
    try {
        // An archive is written in pieces on every processor there is (even on
        // a single one this is faster than the whole text first: no memory the
        // size of the text is taken and cleared).
        if (talContainerKindOf(path) == talContainerKind::Talx) {
            // When the pieces cannot be made, control falls past the try to the out-of-memory
            // message below.
            const talDocumentWriter::Pieces pieces(m_xmlDoc, talDocumentWriter::byNode(m_journals));
            if (pieces.ok())
                return store(path, changed, [&](talFileStamp* written, const talReplaceCheck& mayReplace) {
                    std::size_t size = 0;
                    const bool saved = talWriteTalxPieces(
                        pieces.count(),
                        [&pieces](std::size_t i, talTextBuffer& out) { return pieces.write(i, out); }, talWritingThreads(),
                        path, &size, written, mayReplace);
                    // The written size becomes the next estimate only when the save succeeded.
                    if (saved)
                        m_lastTextSize = size;
                    return saved;
                });
        } else {
            talTextBuffer text;
            if (getXmlBuffer(text))
                return saveText(text, path, changed);
        }
    } catch (const std::bad_alloc&) {
    }
    // Reached on std::bad_alloc, or when the pieces or the text could not be made.
    talLogSaveOutOfMemory(path);
    return false;
}

bool talFileFormat::refusesChangedFile(const wxString& path) const
{
    if (!changedOnDisk(path))
        return false;
    wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : le fichier a été modifié sur le disque "
                                  "depuis qu'il a été ouvert ou enregistré (par un autre programme ou une autre "
                                  "fenêtre) ; l'enregistrer effacerait ces modifications."),
               path);
    return true;
}

bool talFileFormat::saveText(const talTextBuffer& text, const wxString& path, talChangedFile changed) const
{
    const talContainerKind kind = talContainerKindOf(path);
    if (kind == talContainerKind::None) {
        talLogNeitherContainer(path);
        return false;
    }
    return store(path, changed, [&](talFileStamp* written, const talReplaceCheck& mayReplace) {
        return kind == talContainerKind::Talx ? talWriteTalxData(text.data(), text.size(), path, written, mayReplace)
                                              : talWriteTalData(text.data(), text.size(), path, written, mayReplace);
    });
}

bool talFileFormat::store(const wxString& path, talChangedFile changed, const Store& write) const
{
    // Checked under the save's lock, just before the file is replaced: another
    // save of it cannot come between.
    talReplaceCheck mayReplace;
    // Only refuse mode installs a check; with overwrite, mayReplace stays empty.
    if (changed == talChangedFile::refuse)
        mayReplace = [this, &path] { return !refusesChangedFile(path); };
    talFileStamp written;
    const bool saved = write(&written, mayReplace);
    if (saved) {
        // Path and stamp change only after a successful write, so a failed save keeps those of the
        // file last read or written.
        m_stampPath = fullPath(path);
        m_stamp = written;
    }
    return saved;
}

bool talFileFormat::changedOnDisk(const wxString& path) const
{
    // A path that normalizes to another file is never reported as changed. Saving under a new name
    // therefore writes even in refuse mode.
    return m_stamp.known && fullPath(path) == m_stampPath && talFileChangedSince(path, m_stamp);
}

talJrnData* talFileFormat::getJournalData(const wxXmlNode* journalNode) const
{
    if (journalNode == nullptr)
        return nullptr;
    // Journals are matched by their XML node pointer, in a linear scan.
    for (const auto& journal : m_journals)
        if (journal->getNode() == journalNode)
            return journal.get();
    return nullptr;
}

talJrnData& talFileFormat::retrieveJournalData(wxXmlNode* journalNode)
{
    if (talJrnData* found = getJournalData(journalNode))
        return *found;
    return addJournalData(journalNode);
}

talJrnData& talFileFormat::addJournalData(wxXmlNode* journalNode)
{
    m_journals.push_back(std::make_unique<talJrnData>(
        journalNode, journalNode != nullptr ? journalNode->GetAttribute("nom") : wxString()));
    return *m_journals.back();
}

bool talFileFormat::removeJournalData(const talJrnData* journal)
{
    for (auto it = m_journals.begin(); it != m_journals.end(); ++it) {
        if (it->get() == journal) {
            // Erasing destroys the owned talJrnData, and only the first match is removed.
            m_journals.erase(it);
            return true;
        }
    }
    return false;
}
