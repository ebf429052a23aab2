// Pictures for a person to hold against the paper forms: the first and the last page (where
// the totals close the run) of every document, list, receipt, sheet and relation over the
// report company, with the logo of the settings' logo folder, and the receipts' closing texts,
// as the "MetaFile" run draws them, kept in the test's output folder (KLLD_OUTPUT:
// build/tests/reports_cross/revision).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "concept_row.h"
#include "documents/liq630r_liq640.h"
#include "documents/report_testing.h"
#include "documents/rptlqerlq.h"
#include "documents/rptlqerlqesp.h"
#include "documents/settlement_document_run.h"
#include "frame/frame.h"
#include "payments/cptliqdef_sheet.h"
#include "payments/relpag_rows.h"
#include "platform/report/dump.h"
#include "platform/report/fonts.h"
#include "report_frame_fixture.h"
#include "shared/module_globals.h"
#include "support/fixture/reports.h"
#include "support/fixture/settlements.h"

namespace {

namespace fs = std::filesystem;

// The drawn extent of a text on the page: its box narrowed to the characters, by its alignment.
struct Extent {
  double left, right;
  int top, bottom;
};
Extent extent(const report::Document::Item& t) {
  const double drawn = std::min<double>(report::text_width(t.text, t.style), t.b.x);
  double left = t.a.x;
  if (t.style.align == report::Align::Right) left = t.a.x + t.b.x - drawn;
  if (t.style.align == report::Align::Centre) left = t.a.x + (t.b.x - drawn) / 2;
  return {left, left + drawn, t.a.y, t.a.y + t.b.y};
}
// The pairs of texts of a page that are drawn over each other.
std::vector<std::string> overlapping_texts(const std::string& page) {
  std::vector<report::Document::Item> texts;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    report::Document::Item item;
    if (report::read_dump(line, item) && item.kind == report::Document::Item::Text &&
        item.text.find_first_not_of(' ') != std::string::npos)
      texts.push_back(item);
  }
  constexpr double kTouch = 10;  // thousandths of an inch that neighbours may share
  std::vector<std::string> out;
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const Extent a = extent(texts[i]), b = extent(texts[j]);
      if (std::min(a.right, b.right) - std::max(a.left, b.left) > kTouch &&
          std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kTouch)
        out.push_back(texts[i].text + " / " + texts[j].text);
    }
  return out;
}

class Review : public documents::ReportFrameTest {
 protected:
  void SetUp() override {
    documents::ReportFrameTest::SetUp();
    if (IsSkipped()) return;
    r = fixture::build_reports();
    add_missing_concept();
    GLO.FCH = "R";
    GLO.F_D = r.retired_early - 9;
    GLO.F_H = r.booked;
    GLO.CODESTADO = "T";
    GLO.RANGO_CPT = "0";
    GLO.DESDE_CPT = "0000";
    GLO.HASTA_CPT = "9999";
    GLO.TOMA_SUC = 0;
    GLO.DESDE = "";
    GLO.HASTA = "99";
    GLO.FORMAPAGO = "";
    GLO.QCL.free();
    logo();
  }
  void TearDown() override {
    if (!settings_before.empty()) frame::settings_manager()->Init(settings_before);
    documents::ReportFrameTest::TearDown();
  }
  // A logo in the logo folder of the settings, named by ZEF:LOGO, for the page headers.
  void logo() {
    const fs::path logos = fs::path(folder) / "logos";
    fs::create_directories(logos);
    report::Document picture(1000, 500);
    picture.text({0, 0, 1000, 500}, "LOGO");
    ASSERT_TRUE(picture.write_png(1, (logos / "logo.png").string()));
    ASSERT_TRUE(frame::settings_manager());
    fw::INIClass& settings = *frame::settings_manager();
    settings_before = settings.FileName();
    settings.Init((logos / "KLLD.INI").string());
    ASSERT_TRUE(settings.Update("Logos", "Carpeta", logos.string()));
    ZEF.LOGO = "logo.png";
    logo_file = (logos / "logo.png").string();
  }
  // Runs the report into page images and keeps its first and last as NAME_pagina1.png and
  // NAME_paginaN.png.
  void picture(const char* name, const documents::ReportDefinition& d,
               const documents::ReportWork& work) {
    picture(name, d, work, [](const documents::testing::Capture&) {});
  }
  void picture(const char* name, const documents::ReportDefinition& d,
               const documents::ReportWork& work,
               const std::function<void(const documents::testing::Capture&)>& check) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fixture::grant_right("ANA", d.procedure));
    documents::testing::expect_windows(script);
    const auto got =
        documents::testing::run(d, work, {.destination = "MetaFile", .name = name}, script);
    ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
    ASSERT_FALSE(got.pages.empty());
    check(got);
    EXPECT_NE(got.pages[0].find(logo_file), std::string::npos) << "sin logo";
    for (size_t k = 0; k < got.pages.size(); k += std::max<size_t>(1, got.pages.size() - 1)) {
      SCOPED_TRACE(testing::Message() << "pagina " << k + 1);
      EXPECT_EQ(overlapping_texts(got.pages[k]), std::vector<std::string>{});
    }
    const char* out = std::getenv("KLLD_OUTPUT");
    if (!out) return;
    const fs::path folder = fs::path(out) / "revision";
    fs::create_directories(folder);
    const auto keep = [&](size_t k) {
      char number[16];
      std::snprintf(number, sizeof number, "%04zu", k);
      const fs::path to = folder / (std::string(name) + "_pagina" + std::to_string(k) + ".png");
      fs::copy_file(got.tmpfile + number + ".png", to, fs::copy_options::overwrite_existing);
      std::printf("picture: %s\n", to.c_str());
    };
    keep(1);
    if (got.pages.size() > 1) keep(got.pages.size());
  }
  fixture::Reports r;
  std::string settings_before, logo_file;
};

// The texts of the first page that do not fit their boxes.
std::vector<std::string> cut_texts(const documents::testing::Capture& got) {
  std::vector<std::string> cut;
  std::istringstream lines(got.pages[0]);
  for (std::string line; std::getline(lines, line);) {
    report::Document::Item item;
    if (report::read_dump(line, item) && item.kind == report::Document::Item::Text &&
        report::text_width(item.text, item.style) > item.b.x)
      cut.push_back(item.text);
  }
  return cut;
}
// The sheets' first column heading is whole on the page.
void concept_heading_whole(const documents::testing::Capture& got) {
  const std::vector<std::string> cut = cut_texts(got);
  EXPECT_EQ(std::find(cut.begin(), cut.end(), "Concepto"), cut.end());
}

TEST_F(Review, EveryReportIsPictured) {
  if (IsSkipped() || pg()) return;
  picture("lqd645r", documents::kLqd645r, documents::lqd645r_work);
  picture("lqd650r", documents::kLqd650r, documents::lqd650r_work);
  picture("liq630r", documents::kLiq630r, documents::liq630r_work);
  picture("liq640", documents::kLiq640, documents::liq640_work);
  picture("rptlqerlq", documents::kRptLqeRlq, documents::rptlqerlq_work);
  picture("rptlqerlq_manual", documents::kRptLqeRlqManual, documents::rptlqerlq_manual_work);
  picture("rptlqerlqesp", documents::kRptLqeRlqEsp, documents::rptlqerlqesp_work);
  picture("cptliqdef", payments::kCptLiqDef, payments::cptliqdef_work, concept_heading_whole);
  picture("cptliqres", payments::kCptLiqRes, payments::cptliqres_work);
  picture("totcptliqdef", payments::kTotCptLiqDef, payments::totcpt_work, concept_heading_whole);
  using payments::Relation;
  for (auto [name, which] : {std::pair{"relpagliqdef", Relation::ByBreak},
                             std::pair{"relpagliqdefban", Relation::ByBank},
                             std::pair{"relpagliqdeftban", Relation::BankTotals}})
    picture(name, payments::relation_definition(which), payments::relation_work(which));
}

// The lists, sheets and the relation by break classified by cost centre (three break values),
// NAME_ruptura_paginaK.png: the break headers with their values, and a "Total por" per value
// before the grand totals.
TEST_F(Review, TheBreaksArePictured) {
  if (IsSkipped() || pg()) return;
  suite::QclEntry& e = GLO.QCL.buf;
  e = suite::QclEntry{};
  e.CNS = e.CNS1 = 1;
  e.CLASIFICA = "Centro Costo";
  e.CAMPO = "LQE:CCOSTO";
  GLO.QCL.add();
  const auto breaks = [](size_t totals) {
    return [totals](const documents::testing::Capture& got) {
      size_t n = 0;
      for (const std::string& page : got.pages)
        for (size_t at = page.find("\"Total por\""); at != std::string::npos;
             at = page.find("\"Total por\"", at + 1))
          ++n;
      EXPECT_EQ(n, totals);
    };
  };
  const auto each = [&](const char* name, const documents::ReportDefinition& d,
                        const documents::ReportWork& work, size_t totals) {
    GLO.ORDEN = "LQE:CCOSTO";
    GLO.FILTRADO = "";
    picture((std::string(name) + "_ruptura").c_str(), d, work, breaks(totals));
  };
  each("liq630r", documents::kLiq630r, documents::liq630r_work, 0);
  each("liq640", documents::kLiq640, documents::liq640_work, 0);
  each("cptliqdef", payments::kCptLiqDef, payments::cptliqdef_work, 3);
  each("cptliqres", payments::kCptLiqRes, payments::cptliqres_work, 3);
  each("totcptliqdef", payments::kTotCptLiqDef, payments::totcpt_work, 3);
  each("relpagliqdef", payments::relation_definition(payments::Relation::ByBreak),
       payments::relation_work(payments::Relation::ByBreak), 3);
}

// The comma-separated files with a header line, kept beside the pictures as NAME.syt: the
// header in Latin-1 (one byte per accented letter, never UTF-8) and CR LF.
TEST_F(Review, TheFileHeadersAreLatin1) {
  if (IsSkipped() || pg()) return;
  using payments::Relation;
  const struct {
    const char* name;
    const documents::ReportDefinition& d;
    documents::ReportWork work;
    std::string header;
  } files[] = {
      {"liq630r", documents::kLiq630r, documents::liq630r_work,
       " Estructura, Empleado, Apellidos y Nombres, Fecha de Ingreso, Fecha de Retiro, Oficio, "
       "Descripcion, Fondo, Descripcion, Centro de Costo, Documento de Identidad,"},
      {"totcptliqdef", payments::kTotCptLiqDef, payments::totcpt_work,
       "Rompimiento,Campo Rompimiento,Descripci\xf3n Rompimiento,Horas,Valor,Valor "
       "Deducci\xf3n,Neto,"},
      {"relpagliqdef", payments::relation_definition(Relation::ByBreak),
       payments::relation_work(Relation::ByBreak),
       "Rompimiento,Descripci\xf3n Rompimiento,Empleado,Nombres,Sucursal,Descripci\xf3n "
       "Sucursal,Cuenta Banco,Neto,Nro,"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(fixture::grant_right("ANA", f.d.procedure));
    documents::testing::expect_windows(script);
    const auto got =
        documents::testing::run(f.d, f.work, {.destination = "Archivo", .name = f.name}, script);
    ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
    EXPECT_EQ(got.syt.substr(0, got.syt.find("\r\n")), f.header);
    EXPECT_GT(std::count(got.syt.begin(), got.syt.end(), '\n'), 1);
    if (const char* out = std::getenv("KLLD_OUTPUT")) {
      const fs::path to = fs::path(out) / "revision" / (std::string(f.name) + ".syt");
      fs::create_directories(to.parent_path());
      std::FILE* file = std::fopen(to.c_str(), "wb");
      ASSERT_TRUE(file);
      std::fwrite(got.syt.data(), 1, got.syt.size(), file);
      std::fclose(file);
    }
  }
}

// The receipts' closing texts, one picture per variant (rptlqerlq_cierre_CODE_pagina1.png,
// "ninguno" for the empty default), each line whole on its page.
TEST_F(Review, EveryClosingVariantIsPictured) {
  if (IsSkipped() || pg()) return;
  const auto whole = [](const documents::testing::Capture& got) {
    EXPECT_EQ(cut_texts(got), std::vector<std::string>{});
  };
  ASSERT_TRUE(fixture::set_user_variable("Fmdef:Examen", "S"));
  for (const char* code : {"", "S", "R", "T", "CV", "QX", "F", "SU", "ET"}) {
    ASSERT_TRUE(fixture::set_user_variable("Fmdef:OtroMen", code));
    const std::string name = std::string("rptlqerlq_cierre_") + (*code ? code : "ninguno");
    picture(name.c_str(), documents::kRptLqeRlq, documents::rptlqerlq_work, whole);
  }
  ASSERT_TRUE(fixture::set_user_variable("Klld:OtroMenRlq", "ET"));
  picture("rptlqerlqesp_cierre_ET", documents::kRptLqeRlqEsp, documents::rptlqerlqesp_work, whole);
}

}  // namespace
