// What the process writes on its standard error while the object lives (the
// toolkit's and GLib's diagnostics go there, whatever path they take), kept in
// a file of the case and given back as text; the standard error is restored
// when the object goes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <wx/string.h>

#include "talTestEnv.h"

class talStderrCapture {
public:
    explicit talStderrCapture(const wxString& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int file = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (m_saved >= 0 && file >= 0)
            ::dup2(file, STDERR_FILENO);
        if (file >= 0)
            ::close(file);
    }
    ~talStderrCapture() { restore(); }

    // The text written so far; the standard error is given back first.
    wxString text()
    {
        restore();
        const std::string bytes = talTestReadFile(m_path);
        return wxString::FromUTF8(bytes.data(), bytes.size());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    wxString m_path;
    int m_saved = -1;
};
