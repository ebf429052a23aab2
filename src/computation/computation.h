#pragma once
// Settlement computation: what other subsystems call.
#include <cstdint>
#include <string>
#include <string_view>

#include "computation/authorisation.h"
#include "computation/process_variables.h"  // the run windows' "Tabla de Variables"
#include "platform/run/run_context.h"

// OLQDEF: computes the lines of the settlements of a scope. On the desktop (PS031d calls it
// as OLQDEF("", "", 0)) the scope and the deferred flag are GLO:TIPO_LIQ and GLO:APLAZA and a
// "Particular" run computes the header in the thread's LQE buffer; in web mode
// (ZEF:PROCESO_WEB) they are the parameters, the settlement is read by its number, the run
// opens its own tables and every message is a run-log line. Normal settlements and automatic
// re-settlements go to the computation library, manual re-settlements and "TAXI" settlements
// are computed here; each settlement in one transaction. The caller needs the right to
// OLQDEF, and one computation of a company runs at a time: a second one is refused while one
// runs. Returns the run's result.
run::Result OLQDEF(std::string_view scope, std::string_view aplaza, int32_t cns);

// PS031d, "Confirma Liquidación": the user confirms the computation of the header in the LQE
// buffer or of a scope. Returns the response (completed after a run, cancelled otherwise).
int PS031d();

namespace computation {

// The web request of OLQDEF: scope (positions 1-12), deferred flag (13: '0' or '1', blank
// '0') and settlement number (14-23). A malformed request is refused with a log line.
void OLQDEF_request(const std::string& request);

// Registers this folder's procedures by name.
void register_procedures();

}  // namespace computation
