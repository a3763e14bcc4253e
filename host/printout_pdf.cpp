/*
 * Streams a PDF through cairo into a stdio file. The constructor opens the file and a surface over
 * it, add() paints one page for a sheet, and close() finishes the document. cairo passes its bytes
 * to writeBytes, which records the errno of a failed write in output_, where check() looks for the
 * reason. close() comes last, since a finished surface takes no more pages. In a build without
 * cairo the constructor throws, so the other methods are mere stubs.
 */
#include "host/printout_pdf.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#ifdef DUMPO_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#endif

namespace host {

#ifdef DUMPO_HAVE_CAIRO

namespace {

constexpr double kPointsPerInch = 72;

// cairo dates a document with the time it was made; a printout is dated
// with a fixed day, so that the same bytes give the same PDF.
constexpr const char* kFixedDate = "2000-01-01T00:00:00Z";

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* output = static_cast<PdfPages::Output*>(closure);
  if (std::fwrite(data, 1, length, output->file) != length) {
    // EIO stands in for an errno of 0, because check() takes an error of 0 to mean that no write
    // failed.
    if (output->error == 0) output->error = errno ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfPages::PdfPages(const std::filesystem::path& file, const std::filesystem::path& shownAs, double widthInches,
                   double lengthInches)
    : shownAs_(shownAs.string()),
      widthPoints_(widthInches * kPointsPerInch),
      heightPoints_(lengthInches * kPointsPerInch) {
  output_.file = std::fopen(file.string().c_str(), "wb");
  if (!output_.file) fail(std::strerror(errno));
  surface_ = cairo_pdf_surface_create_for_stream(writeBytes, &output_, widthPoints_, heightPoints_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) fail(cairo_status_to_string(cairo_surface_status(surface_)));
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, kFixedDate);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, kFixedDate);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "dumpo-pc");
}

PdfPages::~PdfPages() {
  // Destroying an unfinished surface makes cairo write the rest through writeBytes, so the file is
  // closed only afterwards.
  if (surface_) cairo_surface_destroy(surface_);
  if (output_.file) std::fclose(output_.file);
}

void PdfPages::fail(const std::string& reason) const {
  throw std::runtime_error("cannot write " + shownAs_ + ": " + reason);
}

void PdfPages::check(int status) const {
  if (status == CAIRO_STATUS_SUCCESS) return;
  fail(output_.error ? std::strerror(output_.error) : cairo_status_to_string(cairo_status_t(status)));
}

void PdfPages::add(pc::DisplayImage&& sheet) {
  // cairo's RGB24 is the picture's own layout: a 32-bit 0x00RRGGBB a dot.
  cairo_surface_t* picture = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(sheet.rgb.data()), CAIRO_FORMAT_RGB24, sheet.width, sheet.height,
      sheet.width * int(sizeof(uint32_t)));
  cairo_t* cr = cairo_create(surface_);
  // Maps dots to points: 3060 dots across 612 points give 0.2 points a dot. It must precede the
  // source, whose pattern is fixed to the scale in force when it is set.
  cairo_scale(cr, widthPoints_ / sheet.width, heightPoints_ / sheet.height);
  cairo_set_source_surface(cr, picture, 0, 0);
  // The dots as they are: a viewer that zooms in shows them, not a blur.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  // The status is read before cr goes, and both objects are released before check() may throw.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(picture);
  check(status);
}

void PdfPages::close() {
  cairo_surface_finish(surface_);
  check(cairo_surface_status(surface_));
  std::FILE* file = output_.file;
  // Cleared first, so that the destructor does not close the file again when fail() throws.
  output_.file = nullptr;
  if (std::fclose(file) != 0) fail(std::strerror(errno));
}

#else

PdfPages::PdfPages(const std::filesystem::path&, const std::filesystem::path& shownAs, double, double)
    : shownAs_(shownAs.string()), widthPoints_(0), heightPoints_(0) {
  fail("built without cairo, which writes PDF files");
}
PdfPages::~PdfPages() = default;
void PdfPages::fail(const std::string& reason) const {
  throw std::runtime_error("cannot write " + shownAs_ + ": " + reason);
}
void PdfPages::check(int) const {}
void PdfPages::add(pc::DisplayImage&&) {}
void PdfPages::close() {}

#endif

}  // namespace host
