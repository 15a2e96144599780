// The streaming scanner: expat, reporting to a talXmlSink.
#include <algorithm>
#include <cstring>
#include <vector>

#include <expat.h>

#include <wx/intl.h>
#include <wx/log.h>

#include "document/talXmlScanner.h"

#include "core/talReadingProgress.h"

namespace {

// The state every handler reaches through expat's user data: the sink to report to, the parser to
// stop, one attribute vector reused from element to element, the nesting depth, and the reason for
// a stop.
struct ExpatContext {
    talXmlSink* sink;
    XML_Parser parser;
    std::vector<talXmlAttribute> attributes;
    std::size_t depth = 0;
    wxString limitPassed;   // why the parser was stopped, when it was
};

void stopAt(ExpatContext* context, const wxString& reason)
{
    context->limitPassed = reason;
    // XML_FALSE makes the stop final; XML_Parse then fails, and a non-empty limitPassed tells the
    // caller to log this reason instead of expat's error code.
    XML_StopParser(context->parser, XML_FALSE);
}

wxString markupTooLong(XML_Parser parser)
{
    return wxString::Format(wxString::FromUTF8("Le document porte à la ligne %d une balise, un commentaire ou une "
                                               "instruction de plus de %zu Mo : il n'est pas lu."),
                            static_cast<int>(XML_GetCurrentLineNumber(parser)), talXmlMarkupLimit >> 20);
}

// The piece of markup being reported is no longer than the limit; else the parser stops.
bool withinLimit(ExpatContext* context)
{
    // XML_GetCurrentByteCount is the length of the event being reported, so a whole start tag,
    // comment or instruction is measured at once.
    if (static_cast<std::size_t>(XML_GetCurrentByteCount(context->parser)) <= talXmlMarkupLimit)
        return true;
    stopAt(context, markupTooLong(context->parser));
    return false;
}

extern "C" {
static void onStart(void* user, const XML_Char* name, const XML_Char** atts)
{
    auto* context = static_cast<ExpatContext*>(user);
    // Counted before the checks, so the depth test includes this element: with a limit of N, the
    // element at level N + 1 stops the parse.
    ++context->depth;
    if (!withinLimit(context))
        return;
    if (context->depth > talXmlDepthLimit) {
        stopAt(context, wxString::Format(wxString::FromUTF8("Le document est imbriqué sur plus de %zu niveaux : il "
                                                            "n'est pas lu."),
                                         talXmlDepthLimit));
        return;
    }
    // The attribute pointers refer to expat's strings, which are valid only during this call, so
    // the vector is refilled for each element.
    context->attributes.clear();
    // atts alternates names and values and ends with a null pointer.
    for (const char** a = atts; *a; a += 2)
        context->attributes.push_back({a[0], std::strlen(a[0]), a[1], std::strlen(a[1])});
    // Checked after collecting, so an element over the limit never reaches the sink.
    if (context->attributes.size() > talXmlAttributeLimit) {
        stopAt(context, wxString::Format(wxString::FromUTF8("L'élément <%s> du document porte plus de %zu attributs : "
                                                            "le document n'est pas lu."),
                                         wxString::FromUTF8(name), talXmlAttributeLimit));
        return;
    }
    context->sink->startElement(name, std::strlen(name), context->attributes.data(), context->attributes.size(),
                                false);
}
static void onEnd(void* user, const XML_Char*)
{
    auto* context = static_cast<ExpatContext*>(user);
    --context->depth;
    // The end tag is measured as well, and it reaches the sink only when within the limit.
    if (withinLimit(context))
        context->sink->endElement();
}
static void onText(void* user, const XML_Char* s, int len)
{
    // Character data goes to the sink unmeasured; expat may deliver one text in several pieces.
    static_cast<ExpatContext*>(user)->sink->characters(s, static_cast<std::size_t>(len));
}
static void onStartCdata(void* user)
{
    static_cast<ExpatContext*>(user)->sink->startCdata();
}
static void onEndCdata(void* user)
{
    static_cast<ExpatContext*>(user)->sink->endCdata();
}
static void onComment(void* user, const XML_Char* data)
{
    auto* context = static_cast<ExpatContext*>(user);
    if (withinLimit(context))
        context->sink->comment(data, std::strlen(data));
}
static void onPI(void* user, const XML_Char* target, const XML_Char* data)
{
    auto* context = static_cast<ExpatContext*>(user);
    if (withinLimit(context))
        context->sink->processingInstruction(target, std::strlen(target), data, std::strlen(data));
}
static void onDeclaration(void* user, const XML_Char* version, const XML_Char*, int)
{
    auto* context = static_cast<ExpatContext*>(user);
    // A declaration without a version gives a null pointer here, so only one that names a version
    // reaches the sink.
    if (withinLimit(context) && version != nullptr)
        context->sink->declaration(version, std::strlen(version));
}
}

}  // namespace

bool talParseXmlWithExpat(const char* data, std::size_t size, talXmlSink& sink)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    ExpatContext context{&sink, parser, {}, 0, {}};
    XML_SetUserData(parser, &context);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetCdataSectionHandler(parser, onStartCdata, onEndCdata);
    XML_SetCommentHandler(parser, onComment);
    XML_SetProcessingInstructionHandler(parser, onPI);
    XML_SetXmlDeclHandler(parser, onDeclaration);

    bool ok = true;
    std::size_t offset = 0;
    // Chunks of a few megabytes, so that whoever follows the reading is told.
    const std::size_t chunk = talReadingStep * 4;
    do {
        // The last chunk is whatever remains; for an empty document n is 0 and last is true, so
        // expat still runs once and reports that no element was found.
        const std::size_t n = std::min(chunk, size - offset);
        const bool last = offset + n == size;
        if (XML_Parse(parser, data + offset, static_cast<int>(n), last ? 1 : 0) != XML_STATUS_OK) {
            // A non-empty reason means a handler stopped the parser at a limit; expat's own code
            // would then only say that parsing was aborted.
            if (!context.limitPassed.empty())
                wxLogError("%s", context.limitPassed);
            else
                wxLogError("%s", talXmlParseErrorText(XML_GetErrorCode(parser),
                                                      static_cast<int>(XML_GetCurrentLineNumber(parser))));
            ok = false;
            break;
        }
        offset += n;
        sink.reading(offset, size);
        // What expat holds of a piece of markup not ended yet, which it reads
        // again from its start with every chunk: past the limit, the text is
        // refused there (outside a handler, the parser's place is just past
        // what it reported).
        const XML_Index reported = XML_GetCurrentByteIndex(parser);
        // offset minus the index of the last reported byte is what expat still holds unreported,
        // and min keeps the subtraction from wrapping. For example, offset 40 MB with the last
        // report at 20 MB leaves 20 MB pending. The test is skipped after the final chunk, when
        // parsing has ended.
        if (!last && reported >= 0 && offset - std::min(offset, static_cast<std::size_t>(reported)) > talXmlMarkupLimit) {
            wxLogError("%s", markupTooLong(parser));
            ok = false;
            break;
        }
    } while (offset < size);
    // Reached on every path, after a failure too, since the loop only ever breaks out to here.
    XML_ParserFree(parser);
    return ok;
}

wxString talXmlParseErrorText(int error, int line)
{
    static const struct {
        XML_Error error;
        const char* french;
    } reasons[] = {
        {XML_ERROR_INVALID_TOKEN, "caractère ou balise invalide"},
        {XML_ERROR_UNCLOSED_TOKEN, "balise ou texte non terminé"},
        {XML_ERROR_TAG_MISMATCH, "balise de fin qui ne correspond pas à la balise ouverte"},
        {XML_ERROR_NO_ELEMENTS, "aucun élément trouvé (document vide ou tronqué)"},
        {XML_ERROR_SYNTAX, "erreur de syntaxe"},
        {XML_ERROR_JUNK_AFTER_DOC_ELEMENT, "contenu après l'élément principal"},
        {XML_ERROR_UNDEFINED_ENTITY, "entité non définie"},
        {XML_ERROR_DUPLICATE_ATTRIBUTE, "attribut en double"},
        {XML_ERROR_UNCLOSED_CDATA_SECTION, "section CDATA non terminée"},
        {XML_ERROR_PARTIAL_CHAR, "caractère tronqué"},
        {XML_ERROR_BAD_CHAR_REF, "référence à un caractère invalide"},
        {XML_ERROR_MISPLACED_XML_PI, "déclaration XML ailleurs qu'au début du document"},
        {XML_ERROR_INCORRECT_ENCODING, "encodage déclaré incorrect"},
        {XML_ERROR_UNKNOWN_ENCODING, "encodage inconnu"},
    };
    // A reason without French text is told as the parser words it.
    const char* english = XML_ErrorString(static_cast<XML_Error>(error));
    // XML_ErrorString gives null for a code it does not know, and empty text stands in then.
    wxString text = wxString::FromUTF8(english ? english : "");
    // The first matching reason replaces the English text; any other code keeps expat's wording.
    for (const auto& r : reasons)
        if (error == r.error) {
            text = wxString::FromUTF8(r.french);
            break;
        }
    return wxString::Format(wxString::FromUTF8("Le document n'est pas un XML valide : %s (ligne %d)."), text, line);
}
