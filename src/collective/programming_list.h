#pragma once
// QLQE: the list of one collective programming, one row per employee with the programming
// its settlement header will get and an observation about the header it already has.
//
// Each programming window owns its list, so that two programmings open at once never work on
// each other's rows. The process keeps one more copy, the mirror, written whenever a window
// has changed its list: the processing window that the host calls by name opens on it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/queue/queue.h"
#include "platform/rt/date.h"

namespace collective {

struct QlqeEntry {
  uint8_t MARCA = 0;        // 1: marked for processing
  std::string EMPLEADO;     // 20
  std::string NOMBRE;       // 40: surnames and names
  rt::Date F_RETIRO = 0;    // programmed retirement date
  rt::Date F_LIQ = 0;       // settlement date
  rt::Date F_INGRESO = 0;   // the employee's seniority date
  std::string ESTADO;       // 60: the observation
  std::string MOT_RETIRO;   // 2
  std::string PER_PRO_ULP;  // 8: year, month, period of last payment
  rt::Date F_ULP = 0;
  std::string PER_PRO_ACUM;  // 8
  std::string FORMAPAGO;     // 16
  std::string INDAFECTSS;    // 1: 'S', 'A', 'N' or blank
  uint8_t RPTAFCT = 0;       // the contract-expiry choice of the programming
  rt::Date F_RET_ANT = 0;    // final-payments date
  rt::Date FECHACTABLE = 0;
  std::string BANCO;     // 20
  std::string SUCURSAL;  // 20
  std::string CTA_BCO;   // 20
  std::string CONVENIO;  // 20, the agreement variant's; stays blank
  int32_t CNSEMPZ = 0;   // the agreement contract; stays 0
  int32_t CNS = 0;       // the header the observation speaks of; 0 none
};

using ProgrammingList = q::Queue<QlqeEntry>;

// The observations the list fill writes at the start of ESTADO.
inline constexpr const char* kExisteLqe = "Existe LQE";
inline constexpr const char* kExisteConLiquidacion = "Existe con Liquidacion";
inline constexpr const char* kExisteAutorizado = "Existe Autorizado";

// Observation descending (headers first, rows without one last), then name.
q::Order<QlqeEntry> observation_order();
// The agreement variant's order: name alone.
q::Order<QlqeEntry> name_order();

// Whether the observation, upper-cased, contains the text (upper-cased too).
bool observation_has(const QlqeEntry& row, std::string_view text);

// The list's rows replace the mirror's; the mirror's rows replace the list's.
void publish(const ProgrammingList& list);
void take_published(ProgrammingList& list);
// Empties the mirror (a programming window's set-up).
void clear_published();

}  // namespace collective
