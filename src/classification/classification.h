#pragma once
// Classification criteria and selection: what other subsystems call.
#include "platform/queue/queue.h"
#include "shared/module_globals.h"

// klld:FrmQTRC, "Registrar Estructura": the code of one structure index of a settlement line.
// It edits the entry the caller read into the list's buffer (that entry stays the list's
// current one) and, on "Aceptar", stores it there with its code in capitals. GLO:CIA_TRC holds
// the company whose values apply to per-company indexes. Returns the response, which
// GlobalResponse holds too: 1 stored, 2 cancelled or not allowed; after a cancel the buffer
// may hold a code the user typed, which was not stored.
int klld_FrmQTRC(q::Queue<QtrcEntry>& list);
// The registered procedure, on the module's QTRC.
void klld_FrmQTRC();

// ---------------------------------------------------------------- classification windows

// KLLD:WinCla, the criteria of a report: GLO:QCL with the report catalogue of GLO:TPCLASIF
// ('E' header columns, otherwise line columns; refilled when it holds other rows), each row
// edited in KLLD:FrmQCL, and GLO:SALTO. Returns the response (GlobalResponse too): 1 after
// "Continuar con Informe", with GLO:FILTRADO and GLO:ORDEN blank (the caller builds them, see
// criteria_sql.h); 2 otherwise, with both texts as they were.
int KLLD_WinCla();
// KLLD:WinClaLQE, the criteria of a run over settlement headers: the same over the
// settlement catalogue, each row edited in Klld:FrmQCLLQE.
int KLLD_WinClaLQE();
// KLLD:FrmQCL and Klld:FrmQCLLQE: the current row of GLO:QCL (the caller fetched it), its
// priority and bounds; written back in key order on "Aceptar", with every bound that names a
// code checked against its table.
void KLLD_FrmQCL();
void Klld_FrmQCLLQE();
// Klld:FrmQCLLQE over the current row of a window's own criteria list, in place of GLO:QCL.
void Klld_FrmQCLLQE(q::Queue<suite::QclEntry>& criteria);

// ---------------------------------------------------------------- selection and breaks

namespace classification {

// How a selection of settlements ended. Only Selected leaves rows in LQLQE (maybe none);
// the others leave it empty and have told why (a message box on the desktop, a run-log line
// in web mode).
enum class Outcome { Selected, Cancelled, Refused, Failed };

}  // namespace classification

// KLLD:CLASIFICADO: the settlements of a classified run into LQLQE (employee, retirement date,
// number), in state blank or, with GLO:APLAZA '1', 'X'; only those of the user's company when
// EmpXCia says so and within the user's self-service condition.
// - Desktop: KLLD:WinClaLQE asks the criteria; a cancel empties GLO:QCL and says "Proceso No
//   Continuado"; each settlement must pass every chosen criterion (none chosen: none passes).
// - Web mode (ZEF:PROCESO_WEB): the caller leaves its criteria rows in GLO:QCL (label of the
//   settlement catalogue, bounds, priority above 0), which become the statement's condition.
//   A condition text left in GLO:FILTRADO, no chosen row, or a label the settlement catalogue
//   does not know is refused with a run-log line, and nothing is selected.
// GLO:DESCCLASIF describes the first chosen criterion; GLO:ORDEN is blank. The caller has the
// run log RRU open on its thread. Inside a long run (shared/run.h) the list filled is the
// run's LQLQE and the deferred flag the run's APLAZA.
classification::Outcome KLLD_CLASIFICADO();

// KLLD:DISRMPTO: the group break of the report row in the thread's LQD, LQE and EMP buffers
// by the chosen criteria of GLO:QCL: GLO:CAMRPMTO their columns joined by ",", GLO:RPMTO the
// row's group key (its values joined so that different groups never share a key), GLO:DESCPMTO
// the descriptions of the values, GLO:STRING99 the first 20 characters of GLO:CAMRPMTO. All
// blank when nothing is chosen.
void KLLD_DISRMPTO();

namespace classification {

// While one lives on a thread, KLLD:DISRMPTO reads each description once (a report run: its
// descriptions do not change while it prints); the buffers it would have fetched into are then
// not refreshed for a value read before.
class DescriptionsOnce {
 public:
  DescriptionsOnce();
  ~DescriptionsOnce();
  DescriptionsOnce(const DescriptionsOnce&) = delete;
  DescriptionsOnce& operator=(const DescriptionsOnce&) = delete;

 private:
  void* previous_;
};

}  // namespace classification

// Wnld:BrwCptos: the concepts with a final-settlement policy. GlobalRequest 4 selects (the
// concept is left in the thread's CPT buffer, response 1), 6 only shows. Returns the response.
int Wnld_BrwCptos();

namespace classification {

// Registers this folder's procedures by name.
void register_procedures();

}  // namespace classification
