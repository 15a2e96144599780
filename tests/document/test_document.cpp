// The document: reading entries past the DOM, writing them back, the two
// containers and their atomic writes.
#include <cerrno>
#include <fstream>
#include <functional>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talArticle.h"
#include "document/talContainers.h"
#include "document/talDocumentWriter.h"
#include "document/talFileFormat.h"
#include "talBookBytes.h"
#include "talTestEnv.h"

namespace {


// The bytes of document/book.xml from the test data, read again at each call; most tests open this
// book and compare against what it holds.
std::string book()
{
    return talTestReadFile(talTestDataPath("document/book.xml"));
}

// Serialises a tree through the toolkit into memory, indented by 2, and copies the bytes into a
// string. Both sides of a tree comparison go through this, so they share one formatting.
std::string saved(const wxXmlDocument& doc)
{
    wxMemoryOutputStream out;
    doc.Save(out, 2);
    // The string is sized to the stream's length first, so CopyTo fills it in place.
    std::string s(out.GetLength(), '\0');
    out.CopyTo(&s[0], s.size());
    return s;
}

std::string describe(const talArticle& a)
{
    std::ostringstream out;
    out << a.storedReference().utf8_string() << "|" << a.getDescription().utf8_string() << "|"
        << a.getLettrage().utf8_string() << "|" << a.getValueDate().FormatISOCombined(' ').utf8_string() << "|"
        << a.getRecordDate().FormatISOCombined(' ').utf8_string() << "|v" << a.isValidated() << "|e"
        << a.getIsExpanded();
    for (const auto& l : a.getMouvements()) {
        // An invalid due date prints as nothing, so "[|||]" is a line with no label, reference,
        // lettrage or due date.
        out << "\n  " << (l->getType() == TAL_MVT_DEBIT ? "D " : "C ") << l->number().utf8_string() << " "
            << l->value().utf8_string() << " [" << l->label().utf8_string() << "|"
            << l->storedReference().utf8_string() << "|" << l->getLettrage().utf8_string() << "|"
            << (l->echeance().IsValid() ? l->echeance().FormatISODate().utf8_string() : std::string()) << "]";
        for (const wxString& tag : l->attributes())
            out << " #" << tag.utf8_string();
    }
    return out.str();
}

// One "journal <name>" line per journal, then its entries' descriptions, in journal and entry
// order. A journal without entries gives only its header line, as the SIG journal does in the
// expected list below.
std::vector<std::string> describe(const talFileFormat& fso)
{
    std::vector<std::string> out;
    for (const auto& journal : fso.getJournals()) {
        out.push_back("journal " + journal->getName().utf8_string());
        for (const auto& entry : journal->getArticles())
            out.push_back(describe(*entry));
    }
    return out;
}

bool isJournal(const wxXmlNode* node)
{
    // Used to drop only the articles that stand directly under a journal from the reference tree.
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == "journal_auxiliaire";
}

// Applies f to each pair of nodes standing at the same place in two equal trees.
// A date attribute as a document holds it: the date, else the text kept
// because it could not be read, else empty.
wxString dateText(const wxDateTime& date, const talKeptXml& kept, std::string_view attribute)
{
    // A date that was read is written in the program's form. One that could not be parsed is
    // written back with the text it was read with, so saving does not lose it.
    if (date.IsValid())
        return talDateToString(date);
    const wxString* unread = kept.unreadValue(attribute);
    return unread ? *unread : wxString();
}

// What reading kept and the program does not use: its attributes after the
// element's own, its elements after the element's children.
void addKept(wxXmlNode* element, const talKeptXml& kept)
{
    // Unknown attributes come after the element's own. The comparison is on serialised text, so
    // this order is part of what the writer must match.
    for (const auto& [name, value] : kept.unknownAttributes())
        element->AddAttribute(name, value);
    // The last existing child is found so that kept elements go after the program's children, in
    // their kept order. With no children, last stays null and the first copy is prepended, which
    // makes it the first child.
    wxXmlNode* last = element->GetChildren();
    while (last && last->GetNext())
        last = last->GetNext();
    for (const wxXmlNode* child = kept.firstChild(); child; child = child->GetNext()) {
        // Each kept node is deep-copied because the new element takes ownership of its children,
        // while the kept original stays with the entry.
        auto* copy = new wxXmlNode(*child);
        element->InsertChildAfter(copy, last);
        last = copy;
    }
}

// An entry as an element of the tree, built here from what the entry holds, in
// the form the toolkit would save it: the saved text's entries are checked
// against it.
wxXmlNode* entryElement(const talArticle& entry)
{
    // Attributes go in a fixed order (code, libelle, lettrage, deleted, recordDate, valueDate,
    // validated, expanded), with booleans written as "true" or "false". A writer producing any
    // other order or spelling fails the textual comparison.
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "article");
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    node->AddAttribute("code", entry.storedReference());
    node->AddAttribute("libelle", entry.getDescription());
    node->AddAttribute("lettrage", entry.getLettrage());
    node->AddAttribute("deleted", flag(entry.isDeleted()));
    node->AddAttribute("recordDate", dateText(entry.getRecordDate(), entry.kept(), "recordDate"));
    node->AddAttribute("valueDate", dateText(entry.getValueDate(), entry.kept(), "valueDate"));
    node->AddAttribute("validated", flag(entry.isValidated()));
    node->AddAttribute("expanded", flag(entry.getIsExpanded()));
    wxXmlNode* lastLine = nullptr;
    for (const auto& line : entry.getMouvements()) {
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, "mouvement");
        child->AddAttribute("label", line->label());
        child->AddAttribute("reference", line->storedReference());
        child->AddAttribute("lettrage", line->getLettrage());
        child->AddAttribute("echeance", dateText(line->echeance(), line->kept(), "echeance"));
        // A side that could not be read is written back as its kept text. Otherwise the read type
        // gives "debit" or "credit".
        const wxString* unreadSide = line->kept().unreadValue("type");
        child->AddAttribute("type", unreadSide ? *unreadSide
                                               : wxString(line->getType() == TAL_MVT_DEBIT ? "debit" : "credit"));
        child->AddAttribute("number", line->number());
        // Every line is written as not deleted, so the saved text is expected to hold no line
        // marked deleted.
        child->AddAttribute("deleted", "false");
        child->AddAttribute("value", line->value());
        // The attributs element exists only for a line with tags. A line without tags gets no
        // empty element.
        if (!line->attributes().empty()) {
            // This constructor attaches the attributs element to the line at once. The line has no
            // children yet, so it becomes the first one, and kept content is appended after it.
            auto* tags = new wxXmlNode(child, wxXML_ELEMENT_NODE, "attributs");
            wxXmlNode* lastTag = nullptr;
            for (const wxString& tag : line->attributes()) {
                auto* item = new wxXmlNode(wxXML_ELEMENT_NODE, "attribut");
                item->AddAttribute("value", tag);
                // Each tag goes after the previous one, keeping their order. The first one goes in
                // with a null predecessor.
                tags->InsertChildAfter(item, lastTag);
                lastTag = item;
            }
        }
        addKept(child, line->kept());
        node->InsertChildAfter(child, lastLine);
        lastLine = child;
    }
    // The entry's kept content comes after all its lines, as each line's comes after its
    // attributs.
    addKept(node, entry.kept());
    return node;
}

// Visits siblings pairwise, going depth-first into each pair's children before the next pair. It
// stops at the end of the shorter sibling list, so extra nodes in either tree are never visited.
void walkTogether(wxXmlNode* a, wxXmlNode* b, const std::function<void(wxXmlNode*, wxXmlNode*)>& f)
{
    for (; a && b; a = a->GetNext(), b = b->GetNext()) {
        f(a, b);
        walkTogether(a->GetChildren(), b->GetChildren(), f);
    }
}

class talDocumentTest : public talTestFixture {
protected:
    void SetUp() override
    {
        // The copied-entry state is reset before each test, so no test starts with an entry copied
        // by another.
        talTestFixture::SetUp();
        talResetCopiedArticle();
    }
    void open(talFileFormat& fso, const std::string& bytes)
    {
        // ASSERT in a helper returns only from the helper. The test records the fatal failure but
        // carries on after open() returns.
        ASSERT_TRUE(fso.setXmlBytes(bytes.data(), bytes.size()));
    }
};

}  // namespace

TEST_F(talDocumentTest, EntriesAreReadByTheJournalPageRules)
{
    talFileFormat fso;
    // The expected list also holds the forecast journal and the journal marked deleted. It holds
    // the unbalanced B5 as well, whose debits of 0.1 and 0.2 stand against a credit of 0.31, read
    // with validated 0.
    open(fso, book());
    const std::vector<std::string> expected = {
        "journal Banque",
        "B1|Achat <marchandises> \"X\"||2024-01-10 00:00:00|2024-01-10 00:00:00|v1|e0"
        "\n  D 601 1200.5 [Achat|F1||2024-02-10]"
        "\n  C 401 1200.5 [Achat|F1|A|] #fournisseur #été",
        "B3|Ligne supprimée||2024-02-01 00:00:00|2024-02-01 00:00:00|v1|e1"
        "\n  D 601 300 [|||]\n  C 521 300 [|||]",
        "OLD1|Ancienne description||2024-03-02 00:00:00|2024-03-01 00:00:00|v1|e0"
        "\n  D 231 800 [|||]\n  C 232 800 [|||]",
        "B5|Déséquilibrée||2024-05-02 00:00:00|2024-05-02 00:00:00|v0|e0"
        "\n  D 601 0.1 [|||]\n  D 601 0.2 [|||]\n  C 521 0.31 [|||]",
        "V3|Version trois||2024-04-03 00:00:00|2024-04-03 00:00:00|v1|e0\n  D 601 3 [|||]\n  C 521 3 [|||]",
        "journal Prévisions",
        "P1|Budget||2024-01-01 00:00:00|2024-01-01 00:00:00|v1|e0\n  D 601 10000 [|||]\n  C 521 10000 [|||]",
        "journal Ancien journal",
        "X1|Gardée||2023-01-01 00:00:00|2023-01-01 00:00:00|v1|e0\n  D 601 7 [|||]\n  C 521 7 [|||]",
        "journal Journal des Soldes Significatifs de Gestion",
    };
    EXPECT_EQ(describe(fso), expected);
    // Reading repaired entries of book.xml, yet nothing was logged.
    EXPECT_TRUE(fso.entriesWereRepaired());
    // The streamed message is evaluated only when the expectation fails, that is when the log is
    // not empty, so front() always has an element.
    EXPECT_TRUE(log().empty()) << log().texts().front();
    // Each journal's data is reached from its element in the tree.
    for (const auto& journal : fso.getJournals())
        EXPECT_EQ(fso.getJournalData(journal->getNode()), journal.get());
}

TEST_F(talDocumentTest, TreeIsTheToolkitsOwnWithoutTheEntries)
{
    talFileFormat fso;
    const std::string text = book();
    // The document's tree must equal the toolkit's own parse of the same text with every journal's
    // articles removed: entries are held outside the tree.
    open(fso, text);
    wxMemoryInputStream in(text.data(), text.size());
    wxXmlDocument reference;
    ASSERT_TRUE(reference.Load(in));
    std::function<void(wxXmlNode*)> dropEntries = [&](wxXmlNode* node) {
        for (wxXmlNode* child = node->GetChildren(); child;) {
            // The next sibling is taken before the child may be removed and deleted, because
            // reading it from a deleted node would touch freed memory.
            wxXmlNode* next = child->GetNext();
            // Only articles directly under a journal go. Any other node is walked into, so
            // journals at any depth are reached.
            if (isJournal(node) && child->GetName() == "article") {
                node->RemoveChild(child);
                delete child;
            } else {
                dropEntries(child);
            }
            child = next;
        }
    };
    dropEntries(reference.GetDocumentNode());
    EXPECT_EQ(saved(fso.getXmlDoc()), saved(reference));
}

TEST_F(talDocumentTest, SavedTextIsTheSerialisationOfTheWholeTree)
{
    talFileFormat fso;
    open(fso, book());
    // Change the entries: one deleted, one added with a tagged line.
    talJrnData* bank = fso.getJournals()[0].get();
    // The second entry is marked deleted. isWritten then leaves it out of both the writer's text
    // and wholeTree.
    bank->getArticles()[1].setDeleted(true);
    talArticle added(-1, "Banque", "", "");
    added.setDescription("Nouvelle\tligne\navec retour");
    // The new line carries a decimal comma, a non-ASCII label, a tag with markup characters and a
    // due date with a time, so escaping and date writing are exercised.
    added.add(talMouvement(-1, TAL_MVT_DEBIT, "521", "1,5", "é", "", "", wxArrayString(1, "a<b & \"c\""),
                           wxDateTime(1, wxDateTime::Jul, 2024, 10, 30)));
    bank->getArticles().add(added);
    bank->getArticles().add(talArticle(-1, "Banque", "", ""));   // no line: not written

    // The tree with every entry put in as an element, as the toolkit saves it.
    auto wholeTree = [](talFileFormat& document) {
        // The copy's nodes are unknown to the document, so the original tree is walked alongside
        // it. getJournalData answers for the original node, and the entries go into the copy at
        // the same place.
        wxXmlDocument full(document.getXmlDoc());
        walkTogether(document.getXmlDoc().GetDocumentNode(), full.GetDocumentNode(),
                     [&](wxXmlNode* mine, wxXmlNode* copy) {
                         // getJournalData gives null for any node that is not a journal, so only
                         // journal copies receive entries, appended after their existing children.
                         if (const talJrnData* journal = document.getJournalData(mine))
                             for (const auto& entry : journal->getArticles())
                                 if (talJrnData::isWritten(*entry))
                                     copy->AddChild(entryElement(*entry));
                     });
        return saved(full);
    };
    std::string bytes;
    talXmlBytesOf(fso, bytes);
    EXPECT_EQ(bytes, wholeTree(fso));
    // rfind with position 0 tests that the text begins with the declaration and its newline.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);

    // Entries holding what the program does not read or use (kept as written).
    for (const char* name : {"hostile/unknown-content.xml", "hostile/unreadable-dates.xml",
                             "hostile/unreadable-sides.xml", "hostile/lines-and-versions.xml",
                             "document/tricky-texts.xml"}) {
        talFileFormat kept;
        // Each of these books holds content that reading keeps without using. It must come back at
        // the same place as the kept-content helpers above put it.
        open(kept, talTestReadFile(talTestDataPath(name)));
        talXmlBytesOf(kept, bytes);
        EXPECT_EQ(bytes, wholeTree(kept)) << name;
    }
}

TEST_F(talDocumentTest, RoundTripThroughBothContainersKeepsEverything)
{
    talFileFormat first;
    open(first, book());
    std::string original;
    // The first text is written after reading has repaired the entries. The reopened files below
    // hold that repaired form, so they report no repair.
    talXmlBytesOf(first, original);

    // The extension picks the container, so each iteration writes a different format from the same
    // document.
    for (const char* name : {"livre.talx", "livre.tal"}) {
        const wxString path = tempDir() + "/" + name;
        ASSERT_TRUE(first.saveFile(path)) << name;
        talFileFormat again;
        ASSERT_TRUE(again.openFile(path)) << name;
        EXPECT_EQ(again.getFileName(), path);
        EXPECT_EQ(describe(again), describe(first)) << name;
        EXPECT_FALSE(again.entriesWereRepaired());
        std::string reread;
        talXmlBytesOf(again, reread);
        // The text rewritten after a reopen is byte for byte the first one, in both containers.
        EXPECT_EQ(reread, original) << name;
    }
    // The forecast journal, the journal marked deleted and the line tags are all in the file.
    EXPECT_NE(original.find("nom=\"Prévisions\""), std::string::npos);
    EXPECT_NE(original.find("nom=\"Ancien journal\""), std::string::npos);
    EXPECT_NE(original.find("<attribut value=\"été\"/>"), std::string::npos);
    EXPECT_EQ(original.find("Supprimée"), std::string::npos);
    EXPECT_EQ(original.find("999"), std::string::npos);
}

// A .talx must be a zip with exactly one member named mirel.xml holding the document's text. A
// .tal must be Base64 with no line breaks or blanks, decoding strictly to the same text.
TEST_F(talDocumentTest, ContainersHoldOneZipMemberOrOneLineOfStrictBase64)
{
    talFileFormat fso;
    open(fso, book());
    std::string xml;
    talXmlBytesOf(fso, xml);
    const wxString talx = tempDir() + "/a.talx";
    const wxString tal = tempDir() + "/a.tal";
    ASSERT_TRUE(fso.saveFile(talx));
    ASSERT_TRUE(fso.saveFile(tal));

    wxFFileInputStream file(talx);
    wxZipInputStream zip(file);
    std::vector<wxString> members;
    std::string member;
    // Every member is read and appended, so a second member would show in both the name list and
    // the text and fail both checks.
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        members.push_back(entry->GetName(wxPATH_UNIX));
        char buffer[4096];
        // Reading goes on until a read returns no bytes, which marks the end of the current
        // member.
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            member.append(buffer, zip.LastRead());
    }
    EXPECT_EQ(members, std::vector<wxString>{"mirel.xml"});
    EXPECT_EQ(member, xml);

    const std::string base64 = talTestReadFile(tal);
    // Only alphabet and padding characters: a line break or blank anywhere fails this.
    EXPECT_EQ(base64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    wxMemoryBuffer decoded = wxBase64Decode(base64.data(), base64.size(), wxBase64DecodeMode_Strict);
    EXPECT_EQ(std::string(static_cast<const char*>(decoded.GetData()), decoded.GetDataLen()), xml);
    std::string read;
    EXPECT_TRUE(talReadTalBytes(tal, read));
    EXPECT_EQ(read, xml);
}

namespace {

// The member of an archive as the toolkit's zip stream reads it (zlib's inflater:
// another reader than ours).
std::string memberByToolkit(const wxString& path)
{
    // Marker strings stand for no member, a member that did not read to its end, and a second
    // member, so a comparison with the expected text fails with a readable reason.
    wxFFileInputStream file(path);
    wxZipInputStream zip(file);
    const std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()};
    if (!entry)
        return "(no member)";
    std::string member;
    char buffer[4096];
    while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
        member.append(buffer, zip.LastRead());
    // EOF after the read loop means the member ended normally. Any other stream state gives
    // "(unreadable)".
    const bool whole = zip.GetLastError() == wxSTREAM_EOF;
    const std::unique_ptr<wxZipEntry> another{zip.GetNextEntry()};
    return !whole ? "(unreadable)" : another ? "(another member)" : member;
}

// Bytes that hardly deflate.
std::string noiseOf(std::size_t size, unsigned seed)
{
    // A fixed seed makes the noise the same at every run. Each byte takes the low 8 bits of one
    // 32-bit draw.
    std::mt19937 random(seed);
    std::string noise(size, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    return noise;
}

// A text that deflates very well: one entry's markup again and again.
std::string repeatedMarkup(std::size_t size)
{
    std::string repeated;
    // The text reaches at least size and may pass it by up to one repeated line.
    while (repeated.size() < size)
        repeated += "<article code=\"A1\" libelle=\"Vente\"/>\n";
    return repeated;
}

}  // namespace

// The archive's room is first guessed from the text: a text that hardly deflates
// must still come back whole, through our reader and the toolkit's.
TEST_F(talDocumentTest, ArchivesKeepTextsThatDeflateWellOrHardly)
{
    const std::string noise = noiseOf(300000, 7);
    const std::string repeated = repeatedMarkup(300000);
    // An incompressible text, a highly compressible one, a single byte, and the two large ones end
    // to end. The archive's room guessed from the first bytes is then wrong in both directions.
    const std::pair<const char*, std::string> cases[] = {
        {"noise", noise}, {"repeated", repeated}, {"one byte", "x"}, {"noise and text", noise + repeated}};
    for (const auto& [name, text] : cases) {
        const wxString path = tempDir() + "/texte.talx";
        // Every case writes the same path, each save replacing the last case's archive.
        ASSERT_TRUE(talWriteTalxData(text.data(), text.size(), path)) << name;
        talTextBuffer ours;
        ASSERT_TRUE(talReadTalxText(path, ours)) << name;
        EXPECT_EQ(std::string(ours.data(), ours.size()), text) << name;
        EXPECT_EQ(memberByToolkit(path), text) << name;
    }
}

// A document is saved into its archive in pieces deflated on several threads:
// the member holds exactly the text the document gives whole, whatever its texts
// hold and however many pieces its journals make, and both readers take it.
TEST_F(talDocumentTest, ASavedArchiveHoldsExactlyTheDocumentsText)
{
    // A journal long enough to be cut into several pieces, each entry its own.
    talFileFormat large;
    open(large, talTestReadFile(talTestDataPath("document/tricky-texts.xml")));
    talArticleObjContainer& cash = large.getJournals()[0]->getArticles();
    // A copy of the first entry serves as the model for 4500 more. Each description holds markup
    // characters, a tab, a newline and a euro sign, so escaping is exercised across piece
    // boundaries.
    const talArticle model = cash[0];
    for (int i = 0; i < 4500; ++i) {
        talArticle entry = model;
        entry.setDescription(wxString::Format(wxString::FromUTF8("Vente n°%d <&\"\t\n€"), i));
        cash.add(entry);
    }
    std::vector<std::pair<std::string, std::unique_ptr<talFileFormat>>> books;
    for (const char* name : {"document/book.xml", "document/tricky-texts.xml", "hostile/unknown-content.xml",
                             "hostile/lines-and-versions.xml", "hostile/unreadable-dates.xml"}) {
        books.emplace_back(name, std::make_unique<talFileFormat>());
        open(*books.back().second, talTestReadFile(talTestDataPath(name)));
    }
    // The large book is written to text and reopened, so it is a document read from bytes like the
    // others.
    books.emplace_back("4500 entries more", std::make_unique<talFileFormat>());
    std::string largeText;
    talXmlBytesOf(large, largeText);
    open(*books.back().second, largeText);

    for (const auto& [name, fso] : books) {
        std::string whole;
        talXmlBytesOf(*fso, whole);
        const wxString path = tempDir() + "/livre.talx";
        // Every book is saved to the same path, each save replacing the file the previous book
        // left.
        ASSERT_TRUE(fso->saveFile(path, talChangedFile::overwrite)) << name;
        std::string ours;
        EXPECT_TRUE(talReadTalxBytes(path, ours)) << name;
        EXPECT_TRUE(ours == whole) << name;
        EXPECT_TRUE(memberByToolkit(path) == whole) << name;
        // Right after the save, the document's text size is the length of the whole text, and the
        // file on disk counts as its own.
        EXPECT_EQ(fso->textSize(), whole.size()) << name;
        EXPECT_FALSE(fso->changedOnDisk(path)) << name;
        // Opened again, the document gives the same text.
        EXPECT_TRUE(talTextOfFile(path) == whole) << name;
    }
    // Its journal's entries make two pieces (between the markup before and after them).
    const talFileFormat& many = *books.back().second;
    EXPECT_EQ(talDocumentWriter::Pieces(many.getXmlDoc(), talDocumentWriter::byNode(many.getJournals())).count(), 6u);
    // <, &, ", tab and newline come out as &lt; &amp; &quot; &#x9; &#xA;. The euro sign stays as
    // UTF-8 bytes.
    EXPECT_NE(largeText.find("Vente n°4499 &lt;&amp;&quot;&#x9;&#xA;€"), std::string::npos);
}

// Pieces deflated apart, put end to end, are one deflate stream of the whole
// text: so for texts that deflate well, hardly or not at all, for empty pieces
// anywhere, one piece or hundreds, on one thread or more.
TEST_F(talDocumentTest, PiecesDeflatedApartMakeOneArchiveOfTheirWholeText)
{
    const std::string noise = noiseOf(200000, 11);
    const std::string repeated = repeatedMarkup(300000);
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(std::string(static_cast<std::size_t>(i % 7), 'a') + "<b n=\"" + std::to_string(i) + "\"/>\n");
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"one piece", {repeated}},
        {"mixed", {noise, repeated, "", "x", noise + repeated, "fin"}},
        {"empty first and last", {"", "", "milieu", ""}},
        {"only empty", {"", ""}},
        {"a stored block's size", {std::string(65535, 'z') + noise.substr(0, 70000), "après"}},
        {"hundreds", many},
    };
    for (unsigned threads : {1u, 2u, 3u}) {
        for (const auto& [name, pieces] : cases) {
            std::string whole;
            for (const std::string& piece : pieces)
                whole += piece;
            const wxString path = tempDir() + "/morceaux.talx";
            std::size_t size = 0;
            // The producer fills a buffer for piece i and reports success. The writer deflates the
            // pieces on the given number of threads into one member and reports the whole
            // uncompressed length through size.
            const bool written = talWriteTalxPieces(
                pieces.size(),
                [&pieces](std::size_t i, talTextBuffer& out) {
                    // A buffer of the piece's size is filled, then setSize marks how many of its
                    // bytes are used.
                    out = talTextBuffer(pieces[i].size());
                    std::memcpy(out.data(), pieces[i].data(), pieces[i].size());
                    out.setSize(pieces[i].size());
                    return true;
                },
                threads, path, &size);
            ASSERT_TRUE(written) << name << " " << threads;
            EXPECT_EQ(size, whole.size()) << name;
            std::string ours;
            EXPECT_TRUE(talReadTalxBytes(path, ours)) << name << " " << threads;
            EXPECT_TRUE(ours == whole) << name << " " << threads;
            EXPECT_TRUE(memberByToolkit(path) == whole) << name << " " << threads;
        }
    }

    // A piece that cannot be written (memory ran out) fails the save and leaves
    // the file as it was.
    const wxString path = tempDir() + "/morceaux.talx";
    // The file left by the last case above; the failed save below must not touch it.
    const std::string before = talTestReadFile(path);
    EXPECT_FALSE(talWriteTalxPieces(
        3, [](std::size_t i, talTextBuffer& out) { return i != 1 && (out = talTextBuffer(1), true); }, 2, path,
        nullptr));
    EXPECT_TRUE(log().has(wxString::FromUTF8("Le document \"") + path
                              + wxString::FromUTF8("\" n'a pas été enregistré : la mémoire manque pour écrire son "
                                                   "texte. Le fichier sur le disque est inchangé ; fermez d'autres "
                                                   "programmes, puis enregistrez à nouveau."),
                          wxLOG_Error));
    EXPECT_EQ(talTestReadFile(path), before);
}

TEST_F(talDocumentTest, Base64ContainerIsReadWithLineEndsAndBlanks)
{
    const wxString xml = "<?xml version=\"1.0\"?>\n<talliro/>\n";
    const std::string bytes = xml.utf8_string();
    const std::string good = wxBase64Encode(bytes.data(), bytes.size()).utf8_string();
    std::string wrapped76;
    // Wrapped at 76 columns with CRLF after every line, the last one included.
    for (std::size_t i = 0; i < good.size(); i += 76)
        wrapped76 += good.substr(i, 76) + "\r\n";
    struct Case {
        const char* name;
        std::string content;
        bool opens;
    };
    // Blanks, tabs, line ends and a leading byte order mark are skipped. A character outside the
    // alphabet or padding before the end refuses the file, and so does a content with nothing left
    // after skipping, blank or empty. The foreign character and the padding each replace the fifth
    // character of a valid text.
    const Case cases[] = {
        {"one line", good, true},
        {"trailing newline", good + "\n", true},
        {"wrapped", good.substr(0, 8) + "\n" + good.substr(8), true},
        {"76 columns, CRLF", wrapped76, true},
        {"blanks and tabs", " " + good.substr(0, 4) + " \t" + good.substr(4) + " ", true},
        {"byte order mark", "\xEF\xBB\xBF" + good + "\n", true},
        {"foreign character", good.substr(0, 4) + "*" + good.substr(5), false},
        {"padding inside", good.substr(0, 4) + "=" + good.substr(5), false},
        {"only blanks", " \r\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const wxString path = tempDir() + "/c.tal";
        talTestWriteFile(path, c.content);
        // The log is cleared for each case, so has() sees only this case's message.
        log().clear();
        talFileFormat fso;
        EXPECT_EQ(fso.openFile(path), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_TRUE(log().has(wxString::FromUTF8("Le document \"") + path
                                      + wxString::FromUTF8("\" n'a pas été ouvert : son contenu n'est pas un texte "
                                                           "Base64."),
                                  wxLOG_Error))
                << c.name;
        }
    }
}

TEST_F(talDocumentTest, ZipMemberIsFoundByItsNameInAnyCase)
{
    struct Case {
        const char* member;
        bool opens;
    };
    // The member name is matched whole, in any case: "MIREL.XML" opens, while a name under a
    // folder or a different name does not.
    for (const Case& c : {Case{"MIREL.XML", true}, Case{"docs/mirel.xml", false}, Case{"autre.xml", false}}) {
        const wxString path = tempDir() + "/z.talx";
        {
            wxFFileOutputStream file(path);
            wxZipOutputStream zip(file);
            zip.PutNextEntry(c.member);
            const std::string text = "<talliro><exercice/></talliro>";
            zip.Write(text.data(), text.size());
            zip.Close();
        }
        talFileFormat fso;
        EXPECT_EQ(fso.openFile(path), c.opens) << c.member;
    }
    talFileFormat fso;
    // A plain XML file and a missing file both fail to open as containers.
    EXPECT_FALSE(fso.openFile(talTestDataPath("document/book.xml")));
    EXPECT_FALSE(fso.openFile(tempDir() + "/absent.talx"));
}

TEST_F(talDocumentTest, TheFinalExtensionInAnyCaseChoosesTheContainer)
{
    struct Case {
        const char* name;
        talContainerKind kind;
    };
    // Only the text after the last dot counts, in any case. "copie.tal.talx" is a .talx,
    // "a.talx.bak" and "a.xml" are neither, "axtal" has no dot, and "backup.capital" ends in "tal"
    // without having that extension.
    const Case cases[] = {{"a.talx", talContainerKind::Talx},         {"a.tal", talContainerKind::Tal},
                          {"DOC.TALX", talContainerKind::Talx},       {"a.Tal", talContainerKind::Tal},
                          {"axtal", talContainerKind::None},          {"backup.capital", talContainerKind::None},
                          {"a.talx.bak", talContainerKind::None},     {"a.xml", talContainerKind::None},
                          {"copie.tal.talx", talContainerKind::Talx}};
    talFileFormat fso;
    open(fso, book());
    for (const Case& c : cases) {
        EXPECT_EQ(talContainerKindOf(c.name), c.kind) << c.name;
        log().clear();
        const wxString path = tempDir() + "/" + c.name;
        // A name with no container kind is not saved, creates no file, and gets a log message
        // naming the path.
        EXPECT_EQ(fso.saveFile(path), c.kind != talContainerKind::None) << c.name;
        EXPECT_EQ(wxFileName::FileExists(path), c.kind != talContainerKind::None) << c.name;
        if (c.kind == talContainerKind::None) {
            EXPECT_TRUE(log().contains(path)) << c.name;
        }
    }
}

TEST_F(talDocumentTest, FailedSaveReportsThePathAndLeavesTheOldFileWhole)
{
    talFileFormat fso;
    open(fso, book());

    // A folder where the document should be: the rename over it fails.
    const wxString folder = tempDir() + "/occupe.talx";
    // A folder stands at the document's path: the save fails with the reason for EISDIR, and the
    // folder's contents are left as they were.
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    talTestWriteFile(folder + "/inside", "ancien contenu");
    EXPECT_FALSE(fso.saveFile(folder));
    EXPECT_TRUE(log().has(wxString::FromUTF8("Impossible d'écrire dans le fichier \"") + folder + "\" : "
                              + talSystemReason(EISDIR),
                          wxLOG_Error));
    EXPECT_EQ(talTestReadFile(folder + "/inside"), "ancien contenu");

    // A parent that is a file: nothing can be created there.
    const wxString blocker = tempDir() + "/fichier";
    // A regular file is used as a parent folder, so nothing can be created under it.
    talTestWriteFile(blocker, "x");
    log().clear();
    EXPECT_FALSE(fso.saveFile(blocker + "/doc.tal"));
    EXPECT_TRUE(log().contains(blocker + "/doc.tal"));

    // No temporary file is left behind, and an existing document survives a failed write.
    wxArrayString files;
    // Without wxDIR_DIRS the listing does not go into the folder made above. With wxDIR_HIDDEN, a
    // dot-named temporary file left by either failure would still show.
    wxDir::GetAllFiles(tempDir(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files, wxArrayString(1, &blocker));

    const wxString target = tempDir() + "/doc.talx";
    ASSERT_TRUE(fso.saveFile(target));
    const std::string before = talTestReadFile(target);
    // The permission bits are changed before the second save. Afterwards the replaced file still
    // has 0640, so the save keeps the old file's mode.
    chmod(target.utf8_str(), 0640);
    ASSERT_TRUE(fso.saveFile(target));
    struct stat info;
    ASSERT_EQ(stat(target.utf8_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// An older versioned entry becomes the version of the greatest positive number,
// the first of equal ones; a version without a readable number is told and skipped.
TEST_F(talDocumentTest, AVersionedEntryBecomesItsGreatestPositiveVersion)
{
    const char* const line = "<mouvement type=\"debit\" number=\"601\" value=\"1\"/>";
    // The versions carry numbers 1, none, "x", 3 with code c, 3 with code c2, and 2. The greatest
    // is 3 and c comes first of the two, so the entry's reference is "c". The missing number and
    // the unreadable "x" are each logged.
    const std::string text =
        std::string("<talliro><exercice><livre_journal><journal_auxiliaire nom=\"J\"><article>")
        + "<version number=\"1\" code=\"a\">" + line + "</version><version code=\"nonum\">" + line
        + "</version><version number=\"x\" code=\"x\">" + line + "</version><version number=\"3\" code=\"c\">"
        + line + "</version><version number=\"3\" code=\"c2\">" + line + "</version><version number=\"2\" code=\"b\">"
        + line + "</version></article></journal_auxiliaire></livre_journal></exercice></talliro>";
    talFileFormat fso;
    open(fso, text);
    ASSERT_EQ(fso.getJournals().size(), 1u);
    ASSERT_EQ(fso.getJournals()[0]->getArticles().size(), 1u);
    EXPECT_EQ(fso.getJournals()[0]->getArticles()[0].storedReference(), "c");
    EXPECT_TRUE(log().has("E354b Attribut number manquant sur une version", wxLOG_Message));
    EXPECT_TRUE(log().has(wxString::FromUTF8("E353 Impossible de lire le numéro de version x"), wxLOG_Message));
}

TEST_F(talDocumentTest, DamagedEntriesAreReportedAndReadAsThePageWould)
{
    // The damage: deleted="yes" is not a boolean and validated="TRUE" is in capitals. One line has
    // the side "Debit", one an unreadable due date and a tag without a value. One line has no
    // type, number or value, and one is deleted in capitals.
    const std::string text =
        "<talliro><exercice><livre_journal><journal_auxiliaire nom=\"J\">"
        "<article code=\"\" libelle=\"a\" lettrage=\"\" deleted=\"yes\" recordDate=\"2024-01-01\" validated=\"TRUE\" "
        "expanded=\"true\">"
        "<mouvement type=\"Debit\" number=\"601\" value=\"10\"/>"
        "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"bientot\" type=\"credit\" number=\"401\" "
        "deleted=\"False\" value=\"10\"><attributs><attribut/></attributs></mouvement>"
        "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" deleted=\"oui\"/>"
        "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" number=\"601\" "
        "deleted=\"TRUE\" value=\"99\"/>"
        "</article></journal_auxiliaire></livre_journal></exercice></talliro>";
    talFileFormat fso;
    open(fso, text);
    ASSERT_EQ(fso.getJournals().size(), 1u);
    ASSERT_EQ(fso.getJournals()[0]->getArticles().size(), 1u);
    const talArticle& entry = fso.getJournals()[0]->getArticles()[0];
    // The entry has no valueDate attribute, so its value date is invalid.
    EXPECT_FALSE(entry.getValueDate().IsValid());
    // "Debit" is the debit side; a line deleted in capitals is deleted, as an entry would be.
    EXPECT_EQ(entry.getMouvements().size(), 3u);
    EXPECT_EQ(entry.getMouvements()[0].getType(), TAL_MVT_DEBIT);
    const char* const expected[] = {
        "E256a L'attribut deleted ayant pour valeur yes n'est pas un bool\u00e9en",
        "Erreur n\u00b024d: Donn\u00e9es corrompues",
        "Erreur n\u00b024l: Donn\u00e9es corrompues",
        "Donn\u00e9es corrompues: attribut label non trouv\u00e9 sur un mouvement",
        "Erreur n\u00b024h4: Donn\u00e9es corrompues",
        "E456A Impossible de convertir une date: bientot",
        "E637 Attribut value manquant pour un attribut",
        "Erreur n\u00b024p: Attribut type manquant sur une balise mouvement",
    };
    // Each message must be in the log at error level, in any order.
    for (const char* message : expected)
        EXPECT_TRUE(log().has(wxString::FromUTF8(message), wxLOG_Error)) << message;
}

TEST_F(talDocumentTest, TextThatIsNotXmlGivesNoDocument)
{
    talFileFormat fso;
    // Malformed XML, with exercice left unclosed: there is no document and no journal, the log
    // mentions XML, and saving fails.
    EXPECT_FALSE(fso.setXmlDoc("<talliro><exercice></talliro>"));
    EXPECT_FALSE(fso.getXmlDoc().IsOk());
    EXPECT_TRUE(fso.getJournals().empty());
    EXPECT_TRUE(log().contains("XML"));
    EXPECT_FALSE(fso.saveFile(tempDir() + "/vide.talx"));
}
