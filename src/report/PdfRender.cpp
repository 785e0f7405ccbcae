/*
 * Draws pages of text lines as a PDF with cairo, whose library is opened at run time and called
 * through a table of function pointers. Both RenderPdf overloads fill a Sink and pass it to
 * Render, which lays out each page, gathers its characters into one run of glyphs per pitch and
 * draws the runs. Cairo hands the finished bytes back through WriteToFile, which puts them in the
 * Sink's file or string. The paper functions turn a paper name, a media name or the system's
 * setting into a size in points, 72 to the inch, from which the page layout is worked out.
 */
#include "report/PdfRender.h"

#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>
#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "platform/Utf8.h"

namespace {

// The cairo functions used, looked up once.
struct Cairo {
  // decltype only reads the declaration in cairo's header, so each pointer gets the right
  // signature without the program being linked to cairo.
  decltype(&cairo_pdf_surface_create_for_stream) pdfCreateForStream;
  decltype(&cairo_pdf_surface_set_metadata) pdfSetMetadata;  // may be missing
  decltype(&cairo_pdf_surface_set_size) pdfSetSize;
  decltype(&cairo_surface_status) surfaceStatus;
  decltype(&cairo_surface_finish) surfaceFinish;
  decltype(&cairo_surface_destroy) surfaceDestroy;
  decltype(&cairo_create) create;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_status) status;
  decltype(&cairo_select_font_face) selectFontFace;
  decltype(&cairo_set_font_size) setFontSize;
  decltype(&cairo_set_font_matrix) setFontMatrix;
  decltype(&cairo_text_extents) textExtents;
  decltype(&cairo_set_source_rgb) setSourceRgb;
  decltype(&cairo_get_scaled_font) getScaledFont;
  decltype(&cairo_set_scaled_font) setScaledFont;
  decltype(&cairo_scaled_font_reference) scaledFontReference;
  decltype(&cairo_scaled_font_destroy) scaledFontDestroy;
  decltype(&cairo_scaled_font_text_to_glyphs) textToGlyphs;
  decltype(&cairo_scaled_font_glyph_extents) glyphExtents;
  decltype(&cairo_glyph_free) glyphFree;
  decltype(&cairo_scaled_font_status) scaledFontStatus;
  decltype(&cairo_show_text_glyphs) showTextGlyphs;
  decltype(&cairo_show_page) showPage;
};

// F is deduced from the table's field, so the cast gives the symbol that field's signature. The
// field becomes null when the library lacks the symbol.
template <typename F>
bool Look(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(lib, name));
  return f != nullptr;
}

// The static's initializer runs once, so a failure is remembered as null and not tried again. The
// library stays open because the pointers in the table point into it.
const Cairo* LoadCairo() {
  static const Cairo* loaded = []() -> const Cairo* {
    void* lib = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Cairo c{};
    bool ok = Look(lib, "cairo_pdf_surface_create_for_stream", c.pdfCreateForStream) &&
              Look(lib, "cairo_pdf_surface_set_size", c.pdfSetSize) &&
              Look(lib, "cairo_surface_status", c.surfaceStatus) &&
              Look(lib, "cairo_surface_finish", c.surfaceFinish) &&
              Look(lib, "cairo_surface_destroy", c.surfaceDestroy) &&
              Look(lib, "cairo_create", c.create) && Look(lib, "cairo_destroy", c.destroy) &&
              Look(lib, "cairo_status", c.status) &&
              Look(lib, "cairo_select_font_face", c.selectFontFace) &&
              Look(lib, "cairo_set_font_size", c.setFontSize) &&
              Look(lib, "cairo_set_font_matrix", c.setFontMatrix) &&
              Look(lib, "cairo_text_extents", c.textExtents) &&
              Look(lib, "cairo_set_source_rgb", c.setSourceRgb) &&
              Look(lib, "cairo_get_scaled_font", c.getScaledFont) &&
              Look(lib, "cairo_set_scaled_font", c.setScaledFont) &&
              Look(lib, "cairo_scaled_font_reference", c.scaledFontReference) &&
              Look(lib, "cairo_scaled_font_destroy", c.scaledFontDestroy) &&
              Look(lib, "cairo_scaled_font_text_to_glyphs", c.textToGlyphs) &&
              Look(lib, "cairo_scaled_font_glyph_extents", c.glyphExtents) &&
              Look(lib, "cairo_glyph_free", c.glyphFree) &&
              Look(lib, "cairo_scaled_font_status", c.scaledFontStatus) &&
              Look(lib, "cairo_show_text_glyphs", c.showTextGlyphs) &&
              Look(lib, "cairo_show_page", c.showPage);
    // Looked up outside the chain above, so a cairo without it is still accepted; Render tests
    // this pointer before calling it.
    Look(lib, "cairo_pdf_surface_set_metadata", c.pdfSetMetadata);
    return ok ? &c : nullptr;
  }();
  return loaded;
}

// Where the PDF goes. When bytes is set it wins over fd. error keeps the errno of a failed write,
// because cairo's own status says only that writing failed.
struct Sink {
  int fd = -1;              // a file, or
  std::string* bytes = nullptr;  // memory
  int error = 0;
};

// Cairo's stream callback, for memory as well as files. A status other than success puts the
// surface in error, which Render reads at the end.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  Sink* sink = static_cast<Sink*>(closure);
  if (sink->bytes) {
    sink->bytes->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }
  // write may take less than it was offered: if 600 of 1000 bytes go out, the loop offers the
  // remaining 400.
  while (length > 0) {
    ssize_t n = ::write(sink->fd, data, length);
    if (n < 0) {
      // An interrupted call wrote nothing, so the same bytes are offered again.
      if (errno == EINTR) continue;
      sink->error = errno;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

constexpr double kMargin = 36;      // half an inch all round
constexpr int kLinesPerPage = 66;   // six lines per inch on eleven inches
constexpr int kNormalColumns = 80;  // compressed print fits 136 in the same width
constexpr int kCompressedColumns = 136;

}  // namespace

namespace {

struct Named {
  const char* name;
  const char* media;     // the print service's name
  double width, height;  // millimetres or points, see below
  // True when width and height are millimetres, false when they are points; SizeOf converts.
  bool mm;
};
// Names must be lower case without blanks, since FindPaper compares them in that form. Tabloid and
// ledger are one sheet, upright and across, so they share a media name.
constexpr Named kPapers[] = {
    {"a3", "iso_a3_297x420mm", 297, 420, true},
    {"a4", "iso_a4_210x297mm", 210, 297, true},
    {"a5", "iso_a5_148x210mm", 148, 210, true},
    {"b5", "iso_b5_176x250mm", 176, 250, true},
    {"letter", "na_letter_8.5x11in", 612, 792, false},
    {"legal", "na_legal_8.5x14in", 612, 1008, false},
    {"executive", "na_executive_7.25x10.5in", 522, 756, false},
    {"tabloid", "na_ledger_11x17in", 792, 1224, false},
    {"ledger", "na_ledger_11x17in", 1224, 792, false},
};

// Drops white space anywhere in the name and lowers its case, so " A4 " finds "a4". The rest must
// match in full. The casts to unsigned char are needed because isspace and tolower are undefined
// for negative values.
const Named* FindPaper(const std::string& name) {
  std::string n;
  for (char c : name)
    if (!std::isspace(static_cast<unsigned char>(c)))
      n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Named& p : kPapers)
    if (n == p.name) return &p;
  return nullptr;
}

// An inch is 25.4 mm or 72 points, so 210 mm becomes 595.276 points.
PaperSize SizeOf(const Named& p) {
  double f = p.mm ? 72.0 / 25.4 : 1.0;
  return PaperSize{p.width * f, p.height * f, p.media};
}

}  // namespace

std::optional<PaperSize> PaperSizeNamed(const std::string& name) {
  if (const Named* p = FindPaper(name)) return SizeOf(*p);
  return std::nullopt;
}

std::optional<PaperSize> PaperSizeOfMedia(const std::string& media) {
  // class_name_WxHunit, as "iso_a4_210x297mm" or "na_letter_8.5x11in".
  const size_t underscore = media.rfind('_');
  // Asks for at least five characters after the underscore, as in "1x1mm", so the last two can be
  // cut off as the unit.
  if (underscore == std::string::npos || media.size() < underscore + 6) return std::nullopt;
  const std::string size = media.substr(underscore + 1);
  const std::string unit = size.substr(size.size() - 2);
  const double f = unit == "mm" ? 72.0 / 25.4 : unit == "in" ? 72.0 : 0;
  const size_t x = size.find('x');
  if (f == 0 || x == std::string::npos) return std::nullopt;
  char* end = nullptr;
  // In "210x297mm" x is 3 and the length 9, so the height is the 9 - 3 - 3 = 3 characters "297".
  // The unit was checked above and holds no x, so the count cannot go below zero.
  const std::string w = size.substr(0, x), h = size.substr(x + 1, size.size() - x - 3);
  const double width = std::strtod(w.c_str(), &end);
  // strtod stops at the first character it cannot read, so anything but the terminator there is a
  // malformed number. An empty string would pass that test and is refused separately.
  if (w.empty() || *end != '\0') return std::nullopt;
  const double height = std::strtod(h.c_str(), &end);
  if (h.empty() || *end != '\0') return std::nullopt;
  // Both sides must lie between 50 and 2000 points, with the limits converted to the media's unit:
  // about 17.6 to 705.6 mm. The negated form also refuses NaN, which strtod can return and which
  // fails every comparison.
  if (!(width > 50 / f && height > 50 / f && width < 2000 / f && height < 2000 / f))
    return std::nullopt;
  return PaperSize{width * f, height * f, media};
}

PaperSize ChosenPaperSize(const std::string& name) {
  if (std::optional<PaperSize> p = PaperSizeNamed(name)) return *p;
  return SystemPaperSize();
}

// The first line that is neither blank nor a # comment decides. If its name is unknown, the rest
// of the file is not read and the locale is asked; a missing file leads there too.
PaperSize SystemPaperSize() {
  std::ifstream file("/etc/papersize");
  for (std::string line; std::getline(file, line);) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (auto p = PaperSizeNamed(line)) return *p;
    break;
  }
  // Builds a separate locale object from the environment's paper setting, leaving the program's
  // own locale as it is.
  if (locale_t loc = ::newlocale(LC_PAPER_MASK, "", nullptr)) {
    // glibc gives the paper's size in millimetres as the pointer's value.
    auto width = reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, loc));
    auto height = reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, loc));
    ::freelocale(loc);
    if (width > 50 && height > 50 && width < 2000 && height < 2000) {
      // The named size it is, for the print service's media name.
      for (const Named& p : kPapers) {
        // Three points are about a millimetre, which absorbs the locale's whole millimetres: 216
        // by 279 mm gives 612.3 by 790.9 points and still matches letter, 612 by 792.
        const PaperSize named = SizeOf(p);
        if (std::abs(named.width - static_cast<double>(width) * 72 / 25.4) < 3 &&
            std::abs(named.height - static_cast<double>(height) * 72 / 25.4) < 3)
          return named;
      }
      // A size outside the table keeps its measurements but has no media name.
      return PaperSize{static_cast<double>(width) * 72 / 25.4,
                       static_cast<double>(height) * 72 / 25.4, ""};
    }
  }
  return PaperSize{};
}

// On A4, 595.276 - 72 leaves 523.276 points: 6.54 per normal column, 3.85 per compressed one.
double PdfColumnWidth(const PaperSize& paper, bool compressed) {
  return (paper.width - 2 * kMargin) / (compressed ? kCompressedColumns : kNormalColumns);
}

// Compressed blanks do not count, as they leave no ink. page.compressed must have an entry for
// each character of each line, since both are read by the same indexes.
bool IsLandscapePage(const PrintedPage& page) {
  for (size_t i = 0; i < page.lines.size(); ++i)
    for (size_t j = 0; j < page.lines[i].size(); ++j)
      if (page.compressed[i][j] && page.lines[i][j] != U' ') return true;
  return false;
}

// A4 across is 841.89 wide, 769.89 inside the margins: compressed cells are 5.66 points, normal
// ones stay at 6.54, and the indent is (769.89 - 523.276) / 2 = 123.3. Upright, the indent comes
// to zero.
PageLayout PdfPageLayout(const PaperSize& paper, bool landscape) {
  PageLayout l;
  l.width = landscape ? paper.height : paper.width;
  l.height = landscape ? paper.width : paper.height;
  // Normal print keeps the width it has upright, its 80 columns centred
  // across the page; compressed print takes the whole width, as upright.
  l.normalCell = PdfColumnWidth(paper, false);
  l.compressedCell = (l.width - 2 * kMargin) / kCompressedColumns;
  l.normalIndent = (l.width - 2 * kMargin - kNormalColumns * l.normalCell) / 2;
  return l;
}

namespace {

// The font at one size, each character's glyph and advance asked of cairo
// the first time it is drawn and kept: the pages draw a few dozen distinct
// characters many thousand times.
class GlyphFont {
 public:
  struct Glyph {
    // Set even when the lookup fails, so an undrawable character is not asked for again.
    bool known = false;
    bool drawable = false;  // cairo gave one glyph for the character
    unsigned long index = 0;
    double advance = 0;
    char utf8[4] = {};
    int utf8Length = 0;
  };

  // The face must already be selected on cr, since cairo makes the scaled font from it and this
  // matrix. The context owns the font it returns, so a reference is taken to keep it after the
  // next matrix is set.
  GlyphFont(const Cairo& c, cairo_t* cr, const cairo_matrix_t& matrix)
      : c_(c), xx_(matrix.xx), yy_(matrix.yy) {
    c.setFontMatrix(cr, &matrix);
    font_ = c.scaledFontReference(c.getScaledFont(cr));
  }
  ~GlyphFont() { c_.scaledFontDestroy(font_); }
  // A copy would release the same reference twice.
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  // Compares only the two scales, as Render's matrices have zeros elsewhere.
  bool Is(const cairo_matrix_t& m) const { return m.xx == xx_ && m.yy == yy_; }
  cairo_scaled_font_t* font() const { return font_; }

  // The reference stays valid while other characters are added: the array is fixed, and an
  // unordered_map does not move its elements when it grows.
  const Glyph& Of(char32_t ch) {
    if (ch < kAscii) {
      Glyph& g = ascii_[ch];
      if (!g.known) g = LookUp(ch);
      return g;
    }
    auto found = others_.find(ch);
    if (found == others_.end()) found = others_.emplace(ch, LookUp(ch)).first;
    return found->second;
  }

 private:
  static constexpr char32_t kAscii = 128;

  // As cairo_show_text finds them: the glyph from the text, the advance
  // from the glyph's metrics.
  Glyph LookUp(char32_t ch) const {
    Glyph g;
    g.known = true;
    std::string bytes;
    AppendUtf8(bytes, ch);
    g.utf8Length = static_cast<int>(std::min<size_t>(bytes.size(), sizeof g.utf8));
    std::copy_n(bytes.begin(), g.utf8Length, g.utf8);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // Given a null pointer, cairo allocates the glyph array itself, so it is freed below whichever
    // way this test goes.
    if (c_.textToGlyphs(font_, 0, 0, bytes.data(), static_cast<int>(bytes.size()), &glyphs,
                        &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      g.index = glyphs[0].index;
      cairo_glyph_t at{g.index, 0, 0};
      cairo_text_extents_t extents;
      c_.glyphExtents(font_, &at, 1, &extents);
      g.advance = extents.x_advance;
      // glyphExtents returns no status; a failure shows only in the font's.
      g.drawable = c_.scaledFontStatus(font_) == CAIRO_STATUS_SUCCESS;
    }
    c_.glyphFree(glyphs);
    return g;
  }

  const Cairo& c_;
  double xx_, yy_;
  cairo_scaled_font_t* font_ = nullptr;
  std::array<Glyph, kAscii> ascii_{};
  std::unordered_map<char32_t, Glyph> others_;
};

// The glyphs of one font on a page, with their text (one cluster each, so
// that a text extractor reads the characters they were made from), drawn
// in one call.
struct GlyphRun {
  GlyphFont* font = nullptr;
  std::vector<cairo_glyph_t> glyphs;
  std::string utf8;
  std::vector<cairo_text_cluster_t> clusters;

  // The three containers must grow together: each cluster ties the character's UTF-8 bytes to one
  // glyph, and cairo requires the clusters to cover the text and glyphs exactly.
  void Add(const GlyphFont::Glyph& g, double x, double y) {
    glyphs.push_back({g.index, x, y});
    utf8.append(g.utf8, static_cast<size_t>(g.utf8Length));
    clusters.push_back({g.utf8Length, 1});
  }
  // Clearing keeps the vectors' memory for the next page's glyphs.
  void Draw(const Cairo& c, cairo_t* cr) {
    if (glyphs.empty()) return;
    c.setScaledFont(cr, font->font());
    c.showTextGlyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                     static_cast<int>(glyphs.size()), clusters.data(),
                     static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
    glyphs.clear();
    utf8.clear();
    clusters.clear();
  }
};

// A point as cairo keeps a current point, in 256ths (rounded to the nearest,
// halves to even): where a word drawn from cairo_move_to would start.
// Rounded by hand: the C library's rounding functions would bring the maths
// library into the program, and with it 300 kB more at every start.
double OnPointGrid(double v) {
  const double x = v * 256;
  auto n = static_cast<long long>(x);  // towards zero
  // For 10.3, x is 2636.8, n is 2636 and the rest 0.8, so n becomes 2637. On an exact half only an
  // odd n moves: 2.5 goes to 2 and 3.5 to 4.
  const double rest = x - static_cast<double>(n);
  if (rest > 0.5 || (rest == 0.5 && (n & 1) != 0)) {
    ++n;
  } else if (rest < -0.5 || (rest == -0.5 && (n & 1) != 0)) {
    --n;
  }
  return static_cast<double>(n) / 256;
}

PrinterStatus Render(const std::vector<PrintedPage>& pages, const PaperSize& paper, Sink& sink,
                     const std::string& title) {
  const Cairo* c = LoadCairo();
  if (!c) return PrinterStatus::kDeviceUnavailable;
  // This size is provisional; each page sets its own below.
  cairo_surface_t* surface = c->pdfCreateForStream(WriteToFile, &sink, paper.width, paper.height);
  if (c->pdfSetMetadata) {
    c->pdfSetMetadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    c->pdfSetMetadata(surface, CAIRO_PDF_METADATA_CREATOR, "Rotavia");
  }
  cairo_t* cr = c->create(surface);
  c->setSourceRgb(cr, 0, 0, 0);
  c->selectFontFace(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  c->setFontSize(cr, 1000);
  cairo_text_extents_t extents;
  c->textExtents(cr, "0", &extents);
  // An advance of 602 at size 1000 gives 0.602. The fallback also keeps the divisions by advance
  // below from dividing by zero.
  double advance = extents.x_advance > 0 ? extents.x_advance / 1000 : 0.6;  // per point of size

  // The fonts of the sizes drawn so far: a page's two pitches, the same on
  // most pages.
  std::vector<std::unique_ptr<GlyphFont>> fonts;
  // The fonts are held by pointer so that those stored in the runs stay valid when the vector
  // grows.
  auto fontFor = [&](const cairo_matrix_t& m) -> GlyphFont* {
    for (const auto& f : fonts)
      if (f->Is(m)) return f.get();
    fonts.push_back(std::make_unique<GlyphFont>(*c, cr, m));
    return fonts.back().get();
  };
  GlyphRun normalRun, compressedRun;

  for (const PrintedPage& page : pages) {
    const PageLayout layout = PdfPageLayout(paper, IsLandscapePage(page));
    // Cairo wants the size set before anything is drawn on the page.
    c->pdfSetSize(surface, layout.width, layout.height);
    const double normalCell = layout.normalCell;
    const double compressedCell = layout.compressedCell;
    // A page of more than 66 lines is squeezed to fit: on upright A4 the line height falls from
    // 11.67 points to 9.62 for 80 lines.
    int lines = std::max<int>(kLinesPerPage, static_cast<int>(page.lines.size()));
    double lineHeight = (layout.height - 2 * kMargin) / lines;
    // Glyphs as wide as their cells, and never taller than a line.
    double height = std::min(normalCell / advance, lineHeight / 1.05);
    // Width and height are scaled apart. Both pitches share the height, so compressed letters are
    // slimmer but as tall. On A4 across the line height of 7.93 is the limit, giving 7.55.
    normalRun.font = fontFor({normalCell / advance, 0, 0, height, 0, 0});
    compressedRun.font = fontFor({compressedCell / advance, 0, 0, height, 0, 0});
    for (size_t i = 0; i < page.lines.size(); ++i) {
      const std::u32string& line = page.lines[i];
      const std::vector<bool>& pitch = page.compressed[i];
      // The baseline lies four fifths down the line, leaving the rest for descenders.
      const double y = OnPointGrid(kMargin + lineHeight * (static_cast<double>(i) + 0.8));
      // The first character's pitch decides for the whole line: one that begins compressed starts
      // at the margin even if normal print follows.
      double x = kMargin + (!line.empty() && !pitch[0] ? layout.normalIndent : 0);
      // Splits the line into stretches j to k of a single pitch; x is where the current stretch
      // starts.
      for (size_t j = 0; j < line.size();) {
        bool narrow = pitch[j];
        size_t k = j;
        while (k < line.size() && pitch[k] == narrow) ++k;
        double cell = narrow ? compressedCell : normalCell;
        GlyphRun& run = narrow ? compressedRun : normalRun;
        // Blanks are only a distance; a word starts where it stands in its
        // cells and its glyphs follow one another by their advances.
        for (size_t a = j; a < k;) {
          if (line[a] == U' ') {
            ++a;
            continue;
          }
          double at = OnPointGrid(x + cell * static_cast<double>(a - j));
          for (; a < k && line[a] != U' '; ++a) {
            const GlyphFont::Glyph& g = run.font->Of(line[a]);
            // A character cairo makes no glyph of stands as a blank, rather
            // than putting the whole document in error.
            if (!g.drawable) {
              // The next character starts from its own cell, so the gap is one column wide.
              at = OnPointGrid(x + cell * static_cast<double>(a + 1 - j));
              continue;
            }
            run.Add(g, at, y);
            at += g.advance;
          }
        }
        // Counts whole cells, blanks included, so the next pitch starts where this stretch's
        // columns end.
        x += cell * static_cast<double>(k - j);
        j = k;
      }
    }
    normalRun.Draw(*c, cr);
    compressedRun.Draw(*c, cr);
    c->showPage(cr);
  }
  fonts.clear();
  // finish makes cairo write what is still pending through WriteToFile, so the sink must still
  // exist and the status is read only afterwards, before the surface is released.
  c->destroy(cr);
  c->surfaceFinish(surface);
  cairo_status_t status = c->surfaceStatus(surface);
  c->surfaceDestroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return PrinterStatus::kOk;
  // A full disk or an exhausted quota is reported as the printer being out of paper.
  if (sink.error == ENOSPC || sink.error == EDQUOT) return PrinterStatus::kOutOfPaper;
  return PrinterStatus::kDeviceFault;
}

}  // namespace

// Writing starts at the descriptor's current position, and the descriptor is left open for the
// caller.
PrinterStatus RenderPdf(const std::vector<PrintedPage>& pages, const PaperSize& paper, int fd,
                        const std::string& title) {
  Sink sink;
  sink.fd = fd;
  return Render(pages, paper, sink, title);
}

PrinterStatus RenderPdf(const std::vector<PrintedPage>& pages, const PaperSize& paper,
                        std::string& bytes, const std::string& title) {
  Sink sink;
  // Appending to memory leaves sink.error at zero, so this overload does not report kOutOfPaper.
  sink.bytes = &bytes;
  return Render(pages, paper, sink, title);
}
