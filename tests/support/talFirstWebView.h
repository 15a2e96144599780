// WebKit keeps the first handler registered for a scheme, with the web view that
// registered it: that web view must outlive every other one. The program makes
// its own (talReportBase); a window test program that includes this header also
// keeps one report page alive as long as the program.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "page/ui/talReportBase.h"

class talFirstWebView : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "first");
        m_page = new talReportBase(m_frame, false, "first.xml");
    }
    void TearDown() override
    {
        delete m_page;
        m_frame->Destroy();
    }

private:
    wxFrame* m_frame = nullptr;
    talReportBase* m_page = nullptr;
};

// Registered once per test program, however many of its files include this.
inline ::testing::Environment* const talFirstWebViewEnvironment =
    ::testing::AddGlobalTestEnvironment(new talFirstWebView);
