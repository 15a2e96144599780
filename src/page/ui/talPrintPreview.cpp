/*
 * Prints a web view's page to a temporary PDF, reads that file into a Poppler document in memory
 * and opens a preview frame showing its pages. talPreviewWebView starts the PDF export, and its
 * completion callback defers to the event loop, which calls showPreview. showPreview builds a
 * talWebViewPreview holding two talPdfPrintout objects that share the one document. Each printout
 * rasterises a page with Cairo and draws it on the preview or printer device context.
 */
#include "page/ui/talPrintPreview.h"

#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/weakref.h>

namespace {

void tellPreviewFailed()
{
    wxLogError("%s", wxString::FromUTF8("L'aperçu avant impression n'a pas pu être préparé."));
}

// One document read from memory, shared by the preview's two printouts.
using talPdfDocument = std::shared_ptr<PopplerDocument>;

// Null when the file cannot be opened, is empty, is read short or does not parse as a PDF.
talPdfDocument readPdf(const wxString& path)
{
    wxFFile file(path, "rb");
    wxMemoryBuffer bytes;
    if (!file.IsOpened() || file.Length() <= 0)
        return nullptr;
    const size_t length = static_cast<size_t>(file.Length());
    if (file.Read(bytes.GetWriteBuf(length), length) != length)
        return nullptr;
    bytes.UngetWriteBuf(length);
    // g_bytes_new copies the bytes, so the local buffer may go out of scope once the document is
    // built.
    GBytes* data = g_bytes_new(bytes.GetData(), length);
    PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, nullptr);
    g_bytes_unref(data);
    if (!document)
        return nullptr;
    return talPdfDocument(document, [](PopplerDocument* d) { g_object_unref(d); });
}

// The pages of a PDF document, drawn on the paper of the preview or the printer.
class talPdfPrintout : public wxPrintout {
public:
    explicit talPdfPrintout(talPdfDocument document)
        : wxPrintout(wxString::FromUTF8("Aperçu avant impression")), m_document(std::move(document))
    {
    }

    int pageCount() const { return poppler_document_get_n_pages(m_document.get()); }
    // Printout pages are numbered from 1, while Poppler counts from 0, hence the number - 1 below.
    bool HasPage(int page) override { return page >= 1 && page <= pageCount(); }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        *minPage = *pageFrom = 1;
        *maxPage = *pageTo = pageCount();
    }

    bool OnPrintPage(int number) override
    {
        wxDC* dc = GetDC();
        PopplerPage* page = dc && HasPage(number) ? poppler_document_get_page(m_document.get(), number - 1) : nullptr;
        if (!page)
            return false;
        double width = 0, height = 0;
        poppler_page_get_size(page, &width, &height);
        // The file's page (in points) over the whole paper.
        FitThisSizeToPaper(wxSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))));
        // FitThisSizeToPaper has set the user scale that maps one point to device units; it is
        // read back here to size the bitmap.
        double scaleX = 1, scaleY = 1;
        dc->GetUserScale(&scaleX, &scaleY);
        // Drawn at the device's resolution, at most 300 dots per inch.
        const double resolution = std::clamp(std::min(scaleX, scaleY), 0.1, 300.0 / 72.0);
        const int pixelsWide = std::max(1, static_cast<int>(std::ceil(width * resolution)));
        const int pixelsHigh = std::max(1, static_cast<int>(std::ceil(height * resolution)));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelsWide, pixelsHigh);
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        cairo_scale(cairo, resolution, resolution);
        poppler_page_render_for_printing(page, cairo);
        cairo_destroy(cairo);
        g_object_unref(page);
        cairo_surface_flush(surface);

        wxImage image(pixelsWide, pixelsHigh, false);
        const unsigned char* rows = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* out = image.GetData();
        // Each RGB24 pixel is a 32-bit word with red in bits 16–23, green in 8–15 and blue in 0–7.
        // Rows are stride bytes apart, which may exceed pixelsWide × 4.
        for (int y = 0; y < pixelsHigh; ++y) {
            const auto* pixel = reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * stride);
            for (int x = 0; x < pixelsWide; ++x, out += 3) {
                out[0] = static_cast<unsigned char>(pixel[x] >> 16);
                out[1] = static_cast<unsigned char>(pixel[x] >> 8);
                out[2] = static_cast<unsigned char>(pixel[x]);
            }
        }
        cairo_surface_destroy(surface);
        // Dividing by the resolution makes one bitmap pixel cover exactly its share of the page.
        // In the A4 example, 2480 pixels at scale 2 span the same 4960 device units as 595 points
        // at 8.33.
        dc->SetUserScale(scaleX / resolution, scaleY / resolution);
        dc->DrawBitmap(wxBitmap(image), 0, 0);
        return true;
    }

private:
    talPdfDocument m_document;
};

// Print from the preview prints the page itself, as "Imprimer" does, while it is there.
class talWebViewPreview : public wxPrintPreview {
public:
    // The first printout serves the on-screen preview and the second the preview's own printing;
    // both hold the same shared document.
    talWebViewPreview(talPdfDocument document, wxWebView* webView, bool landscape, talPrintLayout layout)
        : wxPrintPreview(new talPdfPrintout(document), new talPdfPrintout(document)),
          m_webView(webView), m_landscape(landscape), m_layout(layout)
    {
    }

    // When the web view has been destroyed, the weak reference is null and the PDF pages are
    // printed instead.
    bool Print(bool interactive) override
    {
        wxWebView* webView = m_webView.get();
        if (!webView)
            return wxPrintPreview::Print(interactive);
        talPrintWebView(webView, m_landscape, m_layout);
        return true;
    }

private:
    wxWeakRef<wxWebView> m_webView;
    bool m_landscape;
    talPrintLayout m_layout;
};

void showPreview(wxWebView* webView, const wxString& path, bool landscape, talPrintLayout layout)
{
    talPdfDocument document = readPdf(path);
    // The document now lives in memory, so the temporary file is removed at once, whether or not
    // it parsed.
    wxRemoveFile(path);
    if (!document || poppler_document_get_n_pages(document.get()) < 1) {
        tellPreviewFailed();
        return;
    }
    auto* preview = new talWebViewPreview(document, webView, landscape, layout);
    if (!preview->IsOk()) {
        delete preview;
        tellPreviewFailed();
        return;
    }
    wxWindow* parent = wxGetTopLevelParent(webView);
    // The preview is handed to the frame here, so it is not deleted in this function after this
    // point.
    auto* frame = new wxPreviewFrame(preview, parent, wxString::FromUTF8("Aperçu avant impression"),
                                     wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    frame->Initialize();
    frame->Centre(wxBOTH);
    frame->Show(true);
}

}   // namespace

// Returns only whether the export started; success or failure of the preview itself is reported
// later, from the event loop.
bool talPreviewWebView(wxWebView* webView, bool landscape, talPrintLayout layout)
{
    if (!webView)
        return false;
    const wxString path = wxFileName::CreateTempFileName("talliro-apercu");
    if (path.empty())
        return false;
    // The weak reference lets the deferred callback detect a web view closed while the PDF was
    // being written. In that case the file is removed without a message.
    wxWeakRef<wxWebView> weak(webView);
    const bool started = talPrintWebViewToPdf(webView, path, landscape, layout, [weak, path, landscape, layout](bool written) {
        // Once the engine has let go of the file, from the event loop.
        wxTheApp->CallAfter([weak, path, landscape, layout, written] {
            wxWebView* view = weak.get();
            if (!written || !view) {
                wxRemoveFile(path);
                if (view)
                    tellPreviewFailed();
                return;
            }
            showPreview(view, path, landscape, layout);
        });
    });
    // When the export never started, no callback will run to remove the file, so it is removed
    // here.
    if (!started)
        wxRemoveFile(path);
    return started;
}
