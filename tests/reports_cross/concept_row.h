#pragma once
// The report company names a concept without a row on purpose, and the sheets stop on it by
// design; these tests want every report to read every line: the row, as a deduction.
#include <gtest/gtest.h>

#include "suite/tables.h"

inline void add_missing_concept() {
  db::Table<CPTRecord> cpt;
  cpt.clear();
  cpt.CONCEPTO = "0777";
  cpt.DESCRIPCION = "Otro Descuento";
  cpt.TIPO = "2";
  cpt.POL_DEF = "1";
  ASSERT_TRUE(cpt.add()) << cpt.driver_error();
}
