// Text put into a page's script as a JavaScript string literal.
#include <gtest/gtest.h>

#include "core/talScriptText.h"

TEST(talJsStringLiteral, EscapesWhatCouldEndTheStringOrTheScript)
{
    const std::vector<std::pair<wxString, wxString>> cases = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"l'an", "\"l\\'an\""},
        {"C:\\dossier\\", "\"C:\\\\dossier\\\\\""},
        {"a\nb\r\nc\td", "\"a\\nb\\r\\nc\\td\""},
        {wxString::FromUTF8("x\u2028y\u2029z"), "\"x\\u2028y\\u2029z\""},
        {"</script><script>alert(1)</script>", "\"\\u003C/script>\\u003Cscript>alert(1)\\u003C/script>\""},
        {wxString("a\x01" "b\x7f", 4), "\"a\\u0001b\\u007F\""},
        {wxString::FromUTF8("été €"), wxString::FromUTF8("\"été €\"")},
        {"\"); alert(1); (\"", "\"\\\"); alert(1); (\\\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talJsStringLiteral(c.first), c.second) << c.first;
}
