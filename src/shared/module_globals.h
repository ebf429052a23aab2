#pragma once
// The module's own globals, one copy for the process, on top of the suite's: GLO.TIPO_LIQ
// and GLO.COMPANIA are written alike.
#include <cstdint>
#include <string>

#include "platform/queue/queue.h"
#include "platform/rt/date.h"
#include "suite/globals.h"

// A row of LQLQE: a settlement selected for a Global or Clasificado run.
struct LqlqeEntry {
  std::string EMPLEADO;  // 20 characters, blank-padded
  int32_t F_RETIRO = 0;  // day number
  int32_t CNS = 0;
};

// A row of QTRC: a structure index of the settlement line being edited, kept in INDICE
// order (texts up to 20 characters, DESCRIPCION up to 45).
struct QtrcEntry {
  std::string INDICE;
  std::string CODIGO;
  std::string DESCRIPCION;
  uint8_t IND_CIA = 0;  // 1 = values per company (DTX)
  std::string CAMPO;    // the line column in SQL notation ("LQD.DPTO")
  uint8_t ES_HIJO = 0;
  std::string INDICEPAPA;
  std::string CIA_TRC;
};

// A row of LQDTUP: parent index, parent value and child index with the first child value
// and how many child values they have; kept in order of the first three fields.
struct LqdtupEntry {
  std::string INDICEPAPA;  // up to 20 each
  std::string CODIGOPAPA;
  std::string INDICEHIJO;
  std::string CODIGOHIJO;
  int32_t NRO = 0;
  std::string CAMPO_INDICEPAPA;  // the parent index's line column ("LQD:DPTO"), 21
};

struct ModuleGlobals : suite::Globals {
  ModuleGlobals();  // binds itself as the process's suite::glo()

  // Scope of a run: "Particular", "Global" or "Clasificado".
  suite::GlobalText TIPO_LIQ{12};
  // '1' when a run works on deferred settlements, '0' otherwise.
  suite::GlobalText APLAZA{1};
  // The "Aplaza Generación " switch of the authorisation window.
  suite::GlobalText APLAZAGEN{1};
  // State code of the general reports; '1' around the printing of one settlement.
  suite::GlobalText CODESTADO{1};
  // Classification data of the report launchers: 'E', 'D' or 'U'.
  suite::GlobalText TPCLASIF{1};
  // Employee photo: the employee variable holding the file, and 'S' when the user may see it.
  suite::GlobalText VARFOTO{60};
  suite::GlobalText VERFOTO{20};
  // Description of the first chosen criterion of the last selection.
  suite::GlobalText DESCCLASIF{30};
  // Dates picked in the criterion form's calendars.
  suite::Global<rt::Date> F_DESDE;
  suite::Global<rt::Date> F_HASTA;
  // Page break per classification (1 ticked).
  suite::Global<uint8_t> SALTO;
  // File behind the run log, to show it at the end of a run.
  suite::GlobalText ARCHIVORRU{255};
  // Range and selection of the settlement lists: the date kind ('L' settlement, 'C'
  // accounting, any other the retirement date), the first and last date (both included) and
  // the payment form.
  suite::GlobalText FCH{1};
  suite::Global<rt::Date> F_D;
  suite::Global<rt::Date> F_H;
  suite::GlobalText FORMAPAGO{20};
  // The employee a run window shows: code and name.
  suite::GlobalText EMPLEADOV{12};
  suite::GlobalText NOMBREV{35};
  // The header import's file and the status line under its sheet (its date is GLO:F_D).
  suite::GlobalText ARHC{255};
  suite::GlobalText NMBTRB{45};
  // Scope of the reports, left by their launchers (GLO:FCH, F_D, F_H, TPCLASIF, CODESTADO and
  // FORMAPAGO above): the re-settlement receipts' state choice ('N', 'A', 'T'); the general
  // reports' state as shown and its code; the concept range of the payment sheets; the
  // grouping ("Banco", "Definida"), branch switch and bank range of the payment relations;
  // the file the report frame has open; the day and time the last report started.
  suite::GlobalText LQEESTADO{1};
  suite::GlobalText ESTADOLQE{20};
  suite::GlobalText RANGO_CPT{1};
  suite::GlobalText DESDE_CPT{4};
  suite::GlobalText HASTA_CPT{4};
  suite::GlobalText CLA_REL{20};
  suite::Global<uint8_t> TOMA_SUC;
  suite::GlobalText DESDE{20};
  suite::GlobalText HASTA{20};
  suite::GlobalText ARCHIVOASC{255};
  suite::Global<rt::Date> FECHA;
  suite::Global<rt::Time> HORA;
  // Queues.
  q::Queue<LqlqeEntry> LQLQE;
  q::Queue<QtrcEntry> QTRC;
  q::Queue<LqdtupEntry> LQDTUP;
};

extern ModuleGlobals GLO;
