// The calls an XML scanner makes, written down one per line, so that two ways
// of scanning a text can be compared call for call.
#pragma once

#include <cstddef>
#include <string>

#include "document/talXmlScanner.h"

class talXmlCallTrace : public talXmlSink {
public:
    std::string calls;

    void startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                      std::size_t count, bool stable) override
    {
        calls += "<" + std::string(name, nameLength);
        for (std::size_t i = 0; i < count; ++i)
            calls += " " + std::string(attributes[i].name, attributes[i].nameLength) + "=[" +
                     std::string(attributes[i].value, attributes[i].valueLength) + "]";
        calls += stable ? ">\n" : "> unstable\n";
    }
    void endElement() override { calls += "</>\n"; }
    void characters(const char* s, std::size_t len) override { calls += "text [" + std::string(s, len) + "]\n"; }
    void startCdata() override { calls += "cdata\n"; }
    void endCdata() override { calls += "/cdata\n"; }
    void comment(const char* data, std::size_t len) override { calls += "comment [" + std::string(data, len) + "]\n"; }
    void processingInstruction(const char* target, std::size_t targetLength, const char* data,
                               std::size_t len) override
    {
        calls += "pi " + std::string(target, targetLength) + " [" + std::string(data, len) + "]\n";
    }
    void declaration(const char* version, std::size_t length) override
    {
        calls += "version [" + std::string(version, length) + "]\n";
    }
    void reading(std::size_t done, std::size_t total) override
    {
        calls += "read " + std::to_string(done) + "/" + std::to_string(total) + "\n";
    }
};

// The scanning on a second thread, of a whole text.
inline bool talXmlScanAlongside(char* begin, char* end, talXmlSink& sink)
{
    return talScanXmlInPlaceAlongside(begin, end, sink);
}

// What scanning a copy of the text in place, the one way or the other, calls and
// returns (the copy is followed by the zero byte the scanners expect).
inline std::string talXmlScanTrace(const std::string& text, bool (*scan)(char*, char*, talXmlSink&))
{
    std::string copy = text;
    talXmlCallTrace trace;
    const bool ok = scan(copy.data(), copy.data() + copy.size(), trace);
    return trace.calls + (ok ? "ok" : "declined");
}
