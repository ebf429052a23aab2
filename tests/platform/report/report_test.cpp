// The report engine: golden dumps of small layouts (breaks, footers after a closing band,
// page totals, running sums, overflow, page breaks, the chosen font, landscape), the
// pictures and cuts of the shown values, the layouts it refuses, and the measure of text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/report/fonts.h"
#include "platform/report/report.h"

namespace {

using report::Align;
using report::Control;
using report::Layout;
using report::Reset;
using report::Total;
using report::Value;

// Pages count from 1, and each is headed by its number, so one string shows on which page an item
// landed. A text line reads T, x, y, width, height, alignment, points, N or B for bold, a colour
// if one was chosen, then the text. Positions are those on the paper, not in the band.
std::string dump(const report::Document& doc) {
  std::string out;
  for (int n = 1; n <= doc.page_count(); ++n) out += "-- " + std::to_string(n) + "\n" + doc.dump(n);
  return out;
}

// x counts from the left edge of the band. No alignment is set, so these come out with the
// default, L.
Control label(int x, const char* t, int w = 600) {
  return {.kind = Control::Text, .x = x, .width = w, .height = 100, .text = t};
}
// For a Field, text is the name of a value and not the words to show. The messages of refused
// layouts also name a control by it.
Control field(int x, const char* name, const char* picture = "", int w = 600) {
  return {.kind = Control::Field,
          .x = x,
          .width = w,
          .height = 100,
          .text = name,
          .picture = picture,
          .align = Align::Right};
}
// With an empty group a Reset::Group sum belongs to the group whose footer holds it or, in a
// detail band, to the innermost group. A named group overrides that.
Control total(int x, const char* name, Reset reset, const char* group = "") {
  Control c = field(x, name, "@n-9");
  c.total = Total::Sum;
  c.reset = reset;
  c.reset_group = group;
  return c;
}

// A page header with the page number, bands of 100 in an area of 500: five to a page.
Layout base() {
  // The area runs from y = 400 to 900 on the paper, and its left edge is added to the controls of
  // a detail: x = 700 is dumped as 800.
  Layout l{
      .name = "PRUEBA", .paper_width = 3000, .paper_height = 2000, .area = {100, 400, 2800, 500}};
  // Controls, totals and group keys can only name values declared here; an unknown name makes the
  // opening fail.
  l.values = {{Value::Text, "G1"}, {Value::Text, "G2"}, {Value::Number, "V"}};
  // The header has its own x and y, above the area, so it takes no room from the details. Its page
  // number at 2000 lands at 2100.
  l.page_header = report::Band{.name = "cabecera",
                               .height = 200,
                               .controls = {label(0, "Listado"),
                                            {.kind = Control::PageNumber,
                                             .x = 2000,
                                             .width = 800,
                                             .height = 100,
                                             .picture = "@pPagina <<<#p",
                                             .align = Align::Right}},
                               .x = 100,
                               .y = 100};
  // Tests reach these controls by index, G2 as controls[0] and V as controls[1], so a new control
  // belongs at the end.
  l.details = {{.name = "linea",
                .height = 100,
                .controls = {field(0, "G2", "@s5"), field(700, "V", "@n-9")}}};
  return l;
}

// An ASSERT cannot stand in a function that returns a value, so a refusal is recorded with its
// message and the null report still goes back. Callers use the result at once and need a layout
// that opens.
std::unique_ptr<report::Report> open(const Layout& l, const report::Options& o = {}) {
  std::string error;
  auto r = report::Report::open(l, o, &error);
  EXPECT_TRUE(r) << error;
  return r;
}

// The values go in before print, because print compares the group keys with those of the row
// before and adds V to the sums.
void line(report::Report& r, const char* g1, const char* g2, double v, const char* band = "linea") {
  r.set("G1", g1);
  r.set("G2", g2);
  r.set("V", v);
  r.print(band);
}

// Groups are listed from the outermost to the innermost. A break prints the footers from the
// inside out, then the header of the new outer group, then the row that caused it.
TEST(ReportEngine, NestedBreaksPrintHeadersBeforeTheirFirstDetailAndFootersWithTheirSums) {
  Layout l = base();
  // Neither total names a group, so each sums its own: for A the outer footer gives 1 + 2 + 4 = 7,
  // and the inner ones give 3 for x and 4 for y.
  l.groups = {
      {.name = "uno",
       .key = "G1",
       .header = report::Band{.height = 100, .controls = {field(0, "G1", "@s10")}},
       .footer = report::Band{.height = 100,
                              .controls = {label(0, "Total 1"), total(700, "V", Reset::Group)}}},
      {.name = "dos",
       .key = "G2",
       .footer = report::Band{.height = 100,
                              .controls = {label(0, "Total 2"), total(700, "V", Reset::Group),
                                           field(1400, "G2", "@s5")}}}};
  // Eleven bands of 100 come out, from 400 to 1500, so the area is made taller to hold them on one
  // page, and the paper with it.
  l.area.height = 2000;
  l.paper_height = 3000;
  auto r = open(l);
  line(*r, "A", "x", 1);
  line(*r, "A", "x", 2);
  // G2 is already y when this break is found, yet the footer it prints shows x and 3: a closing
  // group is printed with the values from before the break.
  line(*r, "A", "y", 4);
  line(*r, "B", "y", 8);  // the same inner key under a new outer key breaks both
  // No row follows B, so finish itself closes both open groups, which gives the footers at 1300
  // and 1400.
  EXPECT_EQ(dump(r->finish()), R"(-- 1
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    1"
T 100 400 600 100 R 8 N "A"
T 100 500 600 100 R 8 N "x"
T 800 500 600 100 R 8 N "1"
T 100 600 600 100 R 8 N "x"
T 800 600 600 100 R 8 N "2"
T 100 700 600 100 L 8 N "Total 2"
T 800 700 600 100 R 8 N "3"
T 1500 700 600 100 R 8 N "x"
T 100 800 600 100 R 8 N "y"
T 800 800 600 100 R 8 N "4"
T 100 900 600 100 L 8 N "Total 2"
T 800 900 600 100 R 8 N "4"
T 1500 900 600 100 R 8 N "y"
T 100 1000 600 100 L 8 N "Total 1"
T 800 1000 600 100 R 8 N "7"
T 100 1100 600 100 R 8 N "B"
T 100 1200 600 100 R 8 N "y"
T 800 1200 600 100 R 8 N "8"
T 100 1300 600 100 L 8 N "Total 2"
T 800 1300 600 100 R 8 N "8"
T 1500 1300 600 100 R 8 N "y"
T 100 1400 600 100 L 8 N "Total 1"
T 800 1400 600 100 R 8 N "8"
)");
}

TEST(ReportEngine, AGroupFooterFollowsTheClosingBandAndHiddenDetailsTakeNoHeight) {
  Layout l = base();
  // page_before acts between groups: A opens on page 1 with no blank page ahead of it, and B
  // starts page 2.
  l.groups = {
      {.name = "doc",
       .key = "G1",
       .header = report::Band{.height = 100, .controls = {field(0, "G1", "@s10")}},
       .footer = report::Band{.height = 100,
                              .controls = {label(0, "Total ....."), total(700, "V", Reset::Group)}},
       .page_before = true}};
  // With its one control hidden the band takes no height. If its 146 counted, Cierre would stand
  // at 746 and not at 600.
  Control shown_hidden = field(700, "V", "@n-9");
  shown_hidden.hidden = true;
  l.details.push_back({.name = "oculta", .height = 146, .controls = {shown_hidden}});
  // The closing band comes before the footer of the group still open: Cierre at 600, the total at
  // 700.
  l.details.push_back(
      {.name = "cierre", .height = 100, .controls = {label(0, "Cierre")}, .outside_groups = true});
  auto r = open(l);
  line(*r, "A", "x", 1);
  line(*r, "A", "x", 5, "oculta");  // counted, not shown, no gap
  // Closing rows carry V = 0, so the totals are 1 + 5 = 6 and 2 whether or not this band is
  // summed.
  line(*r, "A", "x", 0, "cierre");
  line(*r, "B", "y", 2);
  line(*r, "B", "y", 0, "cierre");
  EXPECT_EQ(dump(r->finish()), R"(-- 1
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    1"
T 100 400 600 100 R 8 N "A"
T 100 500 600 100 R 8 N "x"
T 800 500 600 100 R 8 N "1"
T 100 600 600 100 L 8 N "Cierre"
T 100 700 600 100 L 8 N "Total ....."
T 800 700 600 100 R 8 N "6"
-- 2
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    2"
T 100 400 600 100 R 8 N "B"
T 100 500 600 100 R 8 N "y"
T 800 500 600 100 R 8 N "2"
T 100 600 600 100 L 8 N "Cierre"
T 100 700 600 100 L 8 N "Total ....."
T 800 700 600 100 R 8 N "2"
)");
}

TEST(ReportEngine, PageFootersCarryPageAndRunningTotalsAndDetailsOverflowToTheNextPage) {
  Layout l = base();
  // At y = 1000 the footer lies below the area, which ends at 900, so five rows still fit. Its
  // first sum starts again on each page, its second runs through the whole report.
  l.page_footer =
      report::Band{.name = "pie",
                   .height = 100,
                   .controls = {total(0, "V", Reset::Page), total(700, "V", Reset::Never)},
                   .x = 100,
                   .y = 1000};
  auto r = open(l);
  // Row 6 finds the area full and opens page 2. The footer of page 1 is written before 6 is added,
  // so both its sums read 15; page 2 gives 6 + 7 = 13 and 15 + 13 = 28.
  for (int k = 1; k <= 7; ++k) line(*r, "A", "x", k);
  EXPECT_EQ(dump(r->finish()), R"(-- 1
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    1"
T 100 400 600 100 R 8 N "x"
T 800 400 600 100 R 8 N "1"
T 100 500 600 100 R 8 N "x"
T 800 500 600 100 R 8 N "2"
T 100 600 600 100 R 8 N "x"
T 800 600 600 100 R 8 N "3"
T 100 700 600 100 R 8 N "x"
T 800 700 600 100 R 8 N "4"
T 100 800 600 100 R 8 N "x"
T 800 800 600 100 R 8 N "5"
T 100 1000 600 100 R 8 N "15"
T 800 1000 600 100 R 8 N "15"
-- 2
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    2"
T 100 400 600 100 R 8 N "x"
T 800 400 600 100 R 8 N "6"
T 100 500 600 100 R 8 N "x"
T 800 500 600 100 R 8 N "7"
T 100 1000 600 100 R 8 N "13"
T 800 1000 600 100 R 8 N "28"
)");
}

TEST(ReportEngine, ARunningSumInADetailStartsAgainAtTheInnerBreak) {
  Layout l = base();
  // Groups with neither header nor footer print nothing, but their breaks still set the sums back
  // to zero.
  l.groups = {{.name = "uno", .key = "G1"}, {.name = "empleado", .key = "G2"}};
  // This one follows the inner group and shows 1, 3, 4, 8. The row's own value is added before the
  // control is shown, so a first row shows itself and not 0.
  l.details[0].controls.push_back(total(1400, "V", Reset::Group));
  // Tied to the outer group, this sum runs on when only G2 changes: 1, 3, 7, and then 8 once G1
  // becomes B.
  l.details[0].controls.push_back(total(2100, "V", Reset::Group, "uno"));
  auto r = open(l);
  line(*r, "A", "x", 1);
  line(*r, "A", "x", 2);
  line(*r, "A", "y", 4);
  line(*r, "B", "y", 8);
  EXPECT_EQ(dump(r->finish()), R"(-- 1
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    1"
T 100 400 600 100 R 8 N "x"
T 800 400 600 100 R 8 N "1"
T 1500 400 600 100 R 8 N "1"
T 2200 400 600 100 R 8 N "1"
T 100 500 600 100 R 8 N "x"
T 800 500 600 100 R 8 N "2"
T 1500 500 600 100 R 8 N "3"
T 2200 500 600 100 R 8 N "3"
T 100 600 600 100 R 8 N "y"
T 800 600 600 100 R 8 N "4"
T 1500 600 600 100 R 8 N "4"
T 2200 600 600 100 R 8 N "7"
T 100 700 600 100 R 8 N "y"
T 800 700 600 100 R 8 N "8"
T 1500 700 600 100 R 8 N "8"
T 2200 700 600 100 R 8 N "8"
)");
}

TEST(ReportEngine, PageBreaksComeBeforeAGroupAndAfterABandAndRepeatedHeadersFollowThem) {
  Layout l = base();
  // Both groups cut on G1 and break together: the outer one turns the page, the inner one owns the
  // heading. every_page repeats the heading where the group goes on to another page, and a page
  // opened by the break itself shows it just once.
  l.groups = {{.name = "doc", .key = "G1", .page_before = true},
              {.name = "titulos",
               .key = "G1",
               .header = report::Band{
                   .height = 100, .controls = {label(0, "Titulos")}, .every_page = true}}};
  // page_after ends the page as soon as Salto is printed at 600, though two more bands would fit.
  l.details.push_back(
      {.name = "salto", .height = 100, .controls = {label(0, "Salto")}, .page_after = true});
  auto r = open(l);
  line(*r, "A", "a", 1);
  line(*r, "A", "b", 0, "salto");
  line(*r, "A", "c", 3);                              // after the break: the heading again
  // The heading, c and three of these rows fill the five bands of page 2, so the fourth row goes
  // to page 3.
  for (int k = 0; k < 4; ++k) line(*r, "A", "d", 4);  // the page fills up: the heading again
  // Page 3 still has room for three bands; B goes to page 4 because of page_before.
  line(*r, "B", "e", 5);
  EXPECT_EQ(dump(r->finish()), R"(-- 1
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    1"
T 100 400 600 100 L 8 N "Titulos"
T 100 500 600 100 R 8 N "a"
T 800 500 600 100 R 8 N "1"
T 100 600 600 100 L 8 N "Salto"
-- 2
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    2"
T 100 400 600 100 L 8 N "Titulos"
T 100 500 600 100 R 8 N "c"
T 800 500 600 100 R 8 N "3"
T 100 600 600 100 R 8 N "d"
T 800 600 600 100 R 8 N "4"
T 100 700 600 100 R 8 N "d"
T 800 700 600 100 R 8 N "4"
T 100 800 600 100 R 8 N "d"
T 800 800 600 100 R 8 N "4"
-- 3
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    3"
T 100 400 600 100 L 8 N "Titulos"
T 100 500 600 100 R 8 N "d"
T 800 500 600 100 R 8 N "4"
-- 4
T 100 100 600 100 L 8 N "Listado"
T 2100 100 800 100 R 8 N "Pagina    4"
T 100 400 600 100 L 8 N "Titulos"
T 100 500 600 100 R 8 N "e"
T 800 500 600 100 R 8 N "5"
)");
}

TEST(ReportEngine, TheOpeningSetsTheChosenFontLandscapeTheTranslatorAndTheLogo) {
  // The process number in the name keeps test runs at the same time from sharing a directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("klld-logo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string logo = (dir / "logo.png").string();
  // Four bytes are enough, since the dump gives the path of an image and not its content. The
  // escape ends before the P, which is not a hex digit.
  std::ofstream(logo) << "\x89PNG";
  Layout l = base();
  // The control's own NOHAY.JPG appears in none of the cases: with no logo, or with a logo file
  // that is missing, the page has no image line.
  l.page_header->controls.push_back({.kind = Control::Image,
                                     .x = 1000,
                                     .width = 500,
                                     .height = 200,
                                     .text = "NOHAY.JPG",
                                     .logo = true});
  // Landscape swaps the sides of the paper, so the width goes from 3000 to 2000. The chosen font
  // turns 8 N into 10 B with its colour, and the translator puts the brackets around the label.
  // The image at 1000 in the header lands at 1100.
  const struct {
    report::Options options;
    int width;
    std::string first, image;
  } cases[] = {
      {{}, 3000, R"(T 100 100 600 100 L 8 N "Listado")", ""},
      {{.font =
            report::Font{
                .typeface = "Liberation Sans", .points = 10, .bold = true, .colour = 0xFF0000},
        .landscape = true,
        .logo = logo,
        .translate = [](std::string_view t) { return "[" + std::string(t) + "]"; }},
       2000,
       R"(T 100 100 600 100 L 10 B #FF0000 "[Listado]")",
       "I 1100 100 500 200 \"" + logo + "\""},
      {{.logo = (dir / "no-existe.png").string()},
       3000,
       R"(T 100 100 600 100 L 8 N "Listado")",
       ""},
  };
  for (const auto& c : cases) {
    auto r = open(l, c.options);
    line(*r, "A", "x", 1);
    const report::Document doc = r->finish();
    EXPECT_EQ(doc.page_width(), c.width);
    const std::string page = doc.dump(1);
    EXPECT_EQ(page.substr(0, page.find('\n')), c.first);
    EXPECT_EQ(page.find("I ") != std::string::npos
                  ? page.substr(page.find("I "), page.find('\n', page.find("I ")) - page.find("I "))
                  : "",
              c.image);
  }
  // The logo has to exist while the reports run, so it is removed last.
  std::filesystem::remove_all(dir);
}

TEST(ReportEngine, ALogoChangedDuringTheRunShowsFromTheNextPage) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("klld-logo2-" + std::to_string(::getpid()) + ".png");
  std::ofstream(file) << "\x89PNG";
  Layout l = base();
  l.page_header->controls.push_back({.kind = Control::Image,
                                     .x = 1000,
                                     .width = 500,
                                     .height = 200,
                                     .text = "NOHAY.JPG",
                                     .logo = true});
  auto r = open(l);
  // An empty path and a path of blanks both mean no logo, and the third page shows that a logo can
  // be taken away again.
  const std::pair<std::string, bool> pages[] = {{"", false}, {file.string(), true}, {"  ", false}};
  for (const auto& [logo, shown] : pages) {
    // Five rows fill a page exactly, and the next page opens only with the next row. The logo set
    // here is therefore in place before the header of its page is drawn.
    r->logo(logo);
    for (int k = 0; k < 5; ++k) line(*r, "A", "x", 1);
  }
  const report::Document doc = r->finish();
  // The loop below reads pages 1 to 3, so a wrong count has to stop the test here.
  ASSERT_EQ(doc.page_count(), 3);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(
        doc.dump(n).find("\nI 1100 100 500 200 \"" + file.string() + "\"") != std::string::npos,
        pages[n - 1].second)
        << n;
  std::filesystem::remove(file);
}

TEST(ReportEngine, ValuesAreCutByTheirPictureAndPageNumbersReadEitherPattern) {
  // The kind decides whether text or number is used. Padding from the picture is not kept: -300
  // under @n-16 shows four characters. Day 81865 is 16.02.2025 because 81453 is 1 January 2024,
  // the 366 days of that year lead to 81819, and 46 more to 16 February.
  const struct {
    Value::Kind kind;
    std::string text;
    double number;
    const char* picture;
    std::string shown;
  } cases[] = {
      {Value::Text, "GONZALEZ PEREZ", 0, "@s8", "GONZALEZ"},
      {Value::Text, "  ANA  ", 0, "@s20", "  ANA"},  // leading blanks are the value's
      {Value::Text, "A\tB\x01", 0, "@s10", "A B"},   // control characters as blanks
      {Value::Text, "x\xFFy", 0, "@s10", "x y"},     // broken UTF-8 as a blank
      {Value::Text, "Año", 0, "@s2", "Añ"},          // a cut never splits a character
      {Value::Number, "", 1234567.891, "@n-15.2", "1,234,567.89"},
      {Value::Number, "", -300, "@n-16", "-300"},
      {Value::Number, "", 123456, "@n5", "#####"},  // too wide
      {Value::Number, "", 0, "@n-15.2B", ""},
      {Value::Number, "", 0, "@d6.", ""},
      {Value::Number, "", 81865, "@d6.", "16.02.2025"},
  };
  for (const auto& c : cases) {
    // There is no page header and the box is as wide as the area, so the value is the only item
    // and nothing but its picture can cut it.
    Layout l{.name = "CORTES", .area = {0, 0, 8000, 1000}};
    l.values = {{c.kind, "X"}};
    l.details = {{.name = "d", .height = 100, .controls = {field(0, "X", c.picture, 8000)}}};
    auto r = open(l);
    if (c.kind == Value::Text)
      r->set("X", c.text);
    else
      r->set("X", c.number);
    r->print("d");
    const auto items = r->finish().page(1);
    // A zero shown as blank still gives an item, with an empty text.
    ASSERT_EQ(items.size(), 1u) << c.picture;
    EXPECT_EQ(items[0].text, c.shown) << c.picture << " " << c.text;
  }
  // A page pattern may stand bare or between @p and p. Each < is a place that stays blank instead
  // of showing a leading zero, and # is a digit, so <<<# has four places.
  for (const char* picture : {"@pPagina <<<#p", "Pagina <<<#"}) {
    Layout l{.name = "PAGINAS", .area = {0, 0, 8000, 1000}};
    l.details = {
        {.name = "d",
         .height = 600,
         .controls = {
             {.kind = Control::PageNumber, .width = 2000, .height = 100, .picture = picture}}}};
    auto r = open(l);
    // Two bands of 600 do not fit in 1000, so the second print opens page 2.
    r->print("d");
    r->print("d");
    const report::Document doc = r->finish();
    ASSERT_EQ(doc.page_count(), 2) << picture;
    EXPECT_EQ(doc.page(2)[0].text, "Pagina    2") << picture;
  }
}

// Past the places of its picture a page number grows to the left; the pages that fit keep
// their text.
TEST(ReportEngine, PageNumbersPastTheirPlacesShowWhole) {
  // 9999 is the last number that fits four places and 10000 the first that does not. rt::format
  // fills such a pattern with # signs, as its own tests show for 12345, so showing the number
  // whole is the work of the engine.
  const struct {
    const char* picture;
    int page;
    const char* shown;
  } cases[] = {
      {"@pPagina <<<#p", 1, "Pagina    1"},
      {"@pPagina <<<#p", 9999, "Pagina 9999"},
      {"@pPagina <<<#p", 10000, "Pagina 10000"},
      {"@pPagina <<<#p", 10001, "Pagina 10001"},
      {"@p<<<#p", 9999, "9999"},
      {"@p<<<#p", 10000, "10000"},
      {"@pPag. ##p", 100, "Pag. 100"},
  };
  // Each picture is run once up to page 10001, and all its cases are read from that one document.
  for (const char* picture : {"@pPagina <<<#p", "@p<<<#p", "@pPag. ##p"}) {
    // Bands of 600 in an area of 800 give one page for each print.
    Layout l{.name = "PAGINAS", .area = {0, 200, 8000, 800}};
    l.page_header = report::Band{.name = "cabecera",
                                 .height = 100,
                                 .controls = {{.kind = Control::PageNumber,
                                               .width = 1500,
                                               .height = 100,
                                               .picture = picture,
                                               .align = Align::Right}}};
    l.details = {{.name = "d", .height = 600, .controls = {label(0, "x")}}};
    auto r = open(l);
    for (int k = 0; k < 10001; ++k) r->print("d");
    const report::Document doc = r->finish();
    ASSERT_EQ(doc.page_count(), 10001) << picture;
    for (const auto& c : cases) {
      // The pictures are compared as strings, because equal literals need not share an address.
      if (std::string(c.picture) != picture) continue;
      const auto items = doc.page(c.page);
      ASSERT_FALSE(items.empty()) << picture << " " << c.page;
      EXPECT_EQ(items[0].text, c.shown) << picture << " " << c.page;
    }
  }
}

TEST(ReportEngine, ATextBoxWrapsAtBlanksAndKeepsTheLinesThatFit) {
  Layout l{.name = "CAJA", .area = {0, 0, 8000, 1000}};
  l.values = {{Value::Text, "T"}};
  // The sizes are thousandths of an inch, so the box is 86.4 points wide and 28.8 high. The
  // picture allows more characters than the text has, which leaves the cutting to the box.
  l.details = {{.name = "d",
                .height = 400,
                .controls = {{.kind = Control::TextBox,
                              .width = 1200,
                              .height = 400,
                              .text = "T",
                              .picture = "@s255"}}}};
  auto r = open(l);
  r->set("T", "Autorizo a la empresa para consignar el valor en mi cuenta de ahorros numero");
  r->print("d");
  // Each wrapped line is an item of its own. The bars show where the breaks fell and that the
  // blank at a break is dropped.
  std::string texts;
  for (const auto& it : r->finish().page(1)) {
    EXPECT_LE(report::text_width(it.text, it.style), 1200) << it.text;
    texts += it.text + "|";
  }
  // The box holds three lines of 8 points; what does not fit is left out.
  EXPECT_EQ(texts, "Autorizo a la empresa|para consignar el valor|en mi cuenta de ahorros|");
}

// Widths come in thousandths of an inch, and 72 points make an inch, so 167.65 points are about
// 2328.5 units.
TEST(ReportEngine, TextIsMeasuredWithoutMetricHinting) {
  // 167.65 points, not the 159.0 that hinted metrics give.
  EXPECT_NEAR(report::text_width("Liquidacion Definitiva de Prestaciones Sociales", {.points = 8}) *
                  72 / 1000,
              167.65, 0.01);
}

TEST(ReportEngine, ALayoutThatCannotBePrintedIsRefusedWhenLoaded) {
  // Each case damages one thing. A control must lie whole inside its band: 2500 + 600 passes the
  // width of 2800, and 50 + 100 passes the height of 100. A control without text is named as (sin
  // texto).
  const struct {
    std::function<void(Layout&)> spoil;
    std::string message;
  } cases[] = {
      {[](Layout& l) { l.details[0].controls[1].x = 2500; },
       "El reporte PRUEBA: el control V queda fuera de la banda linea"},
      {[](Layout& l) { l.details[0].controls[1].y = 50; },
       "el control V queda fuera de la banda linea"},
      {[](Layout& l) { l.details[0].controls[1].text = "W"; },
       "la banda linea nombra el valor desconocido W"},
      {[](Layout& l) { l.details[0].controls[1].picture = "@x12"; },
       "la máscara @x12 de V no se puede mostrar"},
      {[](Layout& l) { l.page_header->controls[1].picture = "Pagina"; },
       "la máscara Pagina de (sin texto) no se puede mostrar"},
      {[](Layout& l) { l.groups = {{.name = "g", .key = "NADA"}}; },
       "el grupo g corta por el valor desconocido NADA"},
      {[](Layout& l) { l.details[0].controls[0].total = Total::Sum; },
       "el total de G2 en la banda linea no suma un valor numérico"},
      {[](Layout& l) {
         // A sum over V is valid, unlike the one over G2 in the case before, so only the group is
         // left to refuse.
         l.details[0].controls[1].total = Total::Sum, l.details[0].controls[1].reset_group = "zz";
       },
       "vuelve a cero en el grupo desconocido zz"},
      {[](Layout& l) { l.font.typeface = "Fuente Que No Existe"; },
       "La fuente Fuente Que No Existe no se puede usar en los reportes"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh layout, so an earlier damage cannot cause the refusal.
    Layout l = base();
    c.spoil(l);
    std::string error;
    // A refusal is a null report with its reason in error. The reason is only searched for the
    // message, so most cases can leave out the name of the report.
    EXPECT_FALSE(report::Report::open(l, {}, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // An empty text means that nothing was found. The undamaged layout passes, so each refusal above
  // comes from its damage.
  EXPECT_EQ(report::check(base()), "");
}

}  // namespace
