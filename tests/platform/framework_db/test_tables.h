#pragma once
// The tables of the framework's proof: headers, their lines and a lookup of concepts.
#include <string>

#include "platform/db/table.h"

KLLD_RECORD_BEGIN(THD)
KLLD_AUTONUM(CNS)
KLLD_CSTRING(EMPLEADO, 21)
KLLD_CSTRING(NOMBRE, 31)
KLLD_DATE(F_RETIRO)
KLLD_CSTRING(ESTADO, 2)
KLLD_KEY(THDLLAVE0, true, "CNS")
KLLD_KEY(THDLLAVE, true, "EMPLEADO", "F_RETIRO")
KLLD_RECORD_END(THD)

KLLD_RECORD_BEGIN(TLN)
KLLD_AUTONUM(CNS)
KLLD_LONG(CNS_THD)
KLLD_CSTRING(EMPLEADO, 21)
KLLD_CSTRING(CONCEPTO, 5)
KLLD_REAL(VALOR)
KLLD_CSTRING(ESTADO, 2)
KLLD_KEY(TLNLLAVE0, true, "CNS")
KLLD_KEY(TLNLLAVE, false, "EMPLEADO", "CONCEPTO")
KLLD_RECORD_END(TLN)

KLLD_RECORD_BEGIN(TCP)
KLLD_CSTRING(CONCEPTO, 5)
KLLD_CSTRING(DESCRIPCION, 31)
KLLD_CSTRING(TIPO, 2)
KLLD_KEY(TCPLLAVE, true, "CONCEPTO")
KLLD_RECORD_END(TCP)

KLLD_TABLE_DECLARE(THD)
KLLD_TABLE_DECLARE(TLN)
KLLD_TABLE_DECLARE(TCP)

// Rows added through the calling thread's buffers; each returns the row number.
int add_header(const std::string& empleado, const std::string& nombre, int day,
               const std::string& estado = " ");
int add_line(int header, const std::string& empleado, const std::string& concepto, double valor,
             const std::string& estado = " ");
void add_concept(const std::string& concepto, const std::string& descripcion,
                 const std::string& tipo);
long long count_rows(const char* table, const std::string& where = {});
