// The user manual the build makes beside the program (share/Manuel.pdf).
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <regex>
#include <string>

namespace {

// The build's resource folder: the test binaries sit in build/tests.
wxString builtManual()
{
    const wxFileName self(wxStandardPaths::Get().GetExecutablePath());
    return self.GetPath() + "/../share/Manuel.pdf";
}

std::string readAll(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

size_t countMatches(const std::string& text, const std::regex& pattern)
{
    return static_cast<size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                             std::sregex_iterator()));
}

}   // namespace

TEST(talManualPdf, IsBuiltWithItsTableOfContentsAndChapters)
{
    const wxString path = builtManual();
    ASSERT_TRUE(wxFileName::FileExists(path)) << path << ": build the manual target";
    const std::string pdf = readAll(path);
    ASSERT_EQ(pdf.compare(0, 4, "%PDF"), 0);
    EXPECT_GT(countMatches(pdf, std::regex("/Type /Page[^s]")), 10u);
    // The chapters are bookmarked, so the reader's outline is the table of contents.
    EXPECT_NE(pdf.find("/Outlines"), std::string::npos);
    EXPECT_GE(countMatches(pdf, std::regex("/Dest \\[")), 10u);
}
