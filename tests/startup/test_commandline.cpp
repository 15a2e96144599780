#include <gtest/gtest.h>
#include <wx/cmdline.h>

#include <string>
#include <vector>

#include "core/talGlobals.h"
#include "startup/talCommandLine.h"
#include "talTestEnv.h"

namespace {

struct talCommandLineCase {
    std::vector<const char*> args;
    int parseResult;   // 0 parsed, -1 help, >0 error
    bool requestNew;
    bool requestOpen;
    bool offLine;
    const char* document;
};

class talCommandLineTest : public talTestFixture,
                           public ::testing::WithParamInterface<talCommandLineCase> {};

// A parser set up like the application's: the toolkit's help switch, then ours.
struct talLineParser {
    std::vector<std::wstring> words{L"comptabilite"};
    std::vector<wchar_t*> argv;
    wxCmdLineParser parser;

    explicit talLineParser(const std::vector<const char*>& args)
    {
        for (const char* a : args)
            words.push_back(wxString::FromUTF8(a).ToStdWstring());
        for (std::wstring& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        parser.AddSwitch("h", "help", "help", wxCMD_LINE_OPTION_HELP);
        talAddCommandLineOptions(parser);
        parser.SetCmdLine(static_cast<int>(words.size()), argv.data());
    }
};

int parseLine(const std::vector<const char*>& args)
{
    talLineParser line(args);
    const int result = line.parser.Parse(false);
    if (result == 0)
        talApplyCommandLine(line.parser);
    return result;
}

} // namespace

TEST_P(talCommandLineTest, SetsTheStartRequest)
{
    const talCommandLineCase& c = GetParam();
    const int result = parseLine(c.args);
    if (c.parseResult > 0)
        EXPECT_GT(result, 0);
    else
        EXPECT_EQ(result, c.parseResult);
    EXPECT_EQ(talRequestNewFile, c.requestNew);
    EXPECT_EQ(talRequestOpenFile, c.requestOpen);
    EXPECT_EQ(talOffLine, c.offLine);
    EXPECT_EQ(talUserDocument, wxString::FromUTF8(c.document));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, talCommandLineTest,
    ::testing::Values(
        // nothing asked: the start choice will be shown
        talCommandLineCase{{}, 0, false, false, true, ""},
        talCommandLineCase{{"-n"}, 0, true, false, true, ""},
        talCommandLineCase{{"--open"}, 0, false, true, true, ""},
        talCommandLineCase{{"-c"}, 0, false, false, false, ""},
        // switches are tested new, open, cloud whatever their order: only the first found counts
        talCommandLineCase{{"--open", "--new"}, 0, true, false, true, ""},
        talCommandLineCase{{"-c", "-o"}, 0, false, true, true, ""},
        talCommandLineCase{{"-n", "-o", "-c"}, 0, true, false, true, ""},
        // bare words act like their switch, exactly and case-sensitively
        talCommandLineCase{{"new"}, 0, true, false, true, ""},
        talCommandLineCase{{"open"}, 0, false, true, true, ""},
        talCommandLineCase{{"cloud"}, 0, false, false, false, ""},
        talCommandLineCase{{"New"}, 0, false, false, true, "New"},
        // a switch and a word both take effect
        talCommandLineCase{{"-n", "open"}, 0, true, true, true, ""},
        talCommandLineCase{{"--cloud", "new"}, 0, true, false, false, ""},
        // a document path, alone or alongside a switch on either side
        talCommandLineCase{{"/tmp/livres 2024.talx"}, 0, false, false, true, "/tmp/livres 2024.talx"},
        talCommandLineCase{{"-n", "compta.talx"}, 0, true, false, true, "compta.talx"},
        talCommandLineCase{{"compta.tal", "--open"}, 0, false, true, true, "compta.tal"},
        // at most one parameter; unknown switches and help end start-up
        talCommandLineCase{{"a.talx", "b.talx"}, 1, false, false, true, ""},
        talCommandLineCase{{"--bogus"}, 1, false, false, true, ""},
        talCommandLineCase{{"--help"}, -1, false, false, true, ""}));

TEST(talCommandLineUsage, NamesTheDocumentParameterAndTheThreeSwitches)
{
    wxCmdLineParser parser;
    talAddCommandLineOptions(parser);
    const wxString usage = parser.GetUsageString();
    EXPECT_TRUE(usage.Contains(L"Fichier à ouvrir")) << usage;
    for (const char* text : {"-n, --new", "Nouveau document", "-o, --open", "Ouvrir document", "-c, --cloud",
                             "Travailler en ligne"})
        EXPECT_TRUE(usage.Contains(text)) << text << "\n" << usage;
}

// Before the window toolkit starts: the usage always, a refused line only when
// there is no display (with one, the toolkit reads its own switches first).
struct talEarlyCase {
    std::vector<const char*> args;
    bool displayNamed;
    bool endsStart;
    int status;
    const char* told;   // in the message, when the start ends
};

class talEarlyCommandLineTest : public talTestFixture, public ::testing::WithParamInterface<talEarlyCase> {};

TEST_P(talEarlyCommandLineTest, EndsTheStartOnlyForTheUsageOrARefusedLineWithoutDisplay)
{
    const talEarlyCase& c = GetParam();
    talLineParser line(c.args);
    const talEarlyCommandLine early = talReadCommandLineEarly(line.parser, c.displayNamed);
    EXPECT_EQ(early.endsStart, c.endsStart);
    if (!c.endsStart) {
        EXPECT_TRUE(early.message.empty()) << early.message;
        return;
    }
    EXPECT_EQ(early.status, c.status);
    for (const char* text : {"-n, --new", "-o, --open", "-c, --cloud", c.told})
        EXPECT_TRUE(early.message.Contains(text)) << text << "\n" << early.message;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, talEarlyCommandLineTest,
    ::testing::Values(talEarlyCase{{"--help"}, false, true, 0, "Fichier"},
                      talEarlyCase{{"-h"}, true, true, 0, "Fichier"},
                      talEarlyCase{{"-n", "--help"}, true, true, 0, "Fichier"},
                      talEarlyCase{{"--imprimer"}, false, true, 1, "imprimer"},
                      talEarlyCase{{"a.talx", "b.talx"}, false, true, 1, "b.talx"},
                      talEarlyCase{{"--imprimer"}, true, false, 0, ""},
                      talEarlyCase{{"--display=:1"}, true, false, 0, ""},
                      talEarlyCase{{}, false, false, 0, ""},
                      talEarlyCase{{"-n", "compta.talx"}, false, false, 0, ""}));
